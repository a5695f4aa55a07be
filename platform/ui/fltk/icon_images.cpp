/*
 * Turns an icon resource's XPM pictures into FLTK images and keeps them in a cache that lives as
 * long as the program. The cache owns the images, so callers of IconImage must not delete them.
 */
#include "platform/ui/fltk/icon_images.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include <cstdlib>
#include <memory>
#include <utility>

#include "platform/base/flat_map.h"
#include "platform/ui/icon.h"

namespace posbench::ui::fltk {

Fl_RGB_Image* IconImage(HICON icon, int size) {
    const IconResource* resource = IconOf(icon);
    if (resource == nullptr || resource->images.empty()) return nullptr;
    static FlatMap<std::pair<const IconResource*, int>, std::unique_ptr<Fl_RGB_Image>> cache;
    auto [entry, added] = cache.try_emplace(std::make_pair(resource, size));
    if (!added) return entry->second.get();
    // The nearest size wins and a tie keeps the earlier picture: for 24, with 16 listed before 32,
    // it is 16. The picture is not scaled.
    const posbench::ui::IconImage* best = &resource->images.front();
    for (const posbench::ui::IconImage& image : resource->images)
        if (std::abs(image.size - size) < std::abs(best->size - size)) best = &image;
    Fl_Pixmap pixmap(best->xpm);
    auto rgb = std::make_unique<Fl_RGB_Image>(&pixmap, FL_GRAY);
    entry->second = std::move(rgb);
    return entry->second.get();
}

void DrawIcon(HICON icon, int x, int y, int size) {
    if (Fl_RGB_Image* image = IconImage(icon, size)) image->draw(x, y);
}

}  // namespace posbench::ui::fltk
