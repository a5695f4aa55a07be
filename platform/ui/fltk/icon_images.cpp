#include "platform/ui/fltk/icon_images.h"

#include <FL/Fl_Pixmap.H>
#include <FL/Fl_RGB_Image.H>

#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

#include "platform/ui/icon.h"

namespace posbench::ui::fltk {

Fl_RGB_Image* IconImage(HICON icon, int size) {
    const IconResource* resource = IconOf(icon);
    if (resource == nullptr || resource->images.empty()) return nullptr;
    static std::map<std::pair<const IconResource*, int>, std::unique_ptr<Fl_RGB_Image>> cache;
    auto key = std::make_pair(resource, size);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    const posbench::ui::IconImage* best = &resource->images.front();
    for (const posbench::ui::IconImage& image : resource->images)
        if (std::abs(image.size - size) < std::abs(best->size - size)) best = &image;
    Fl_Pixmap pixmap(best->xpm);
    auto rgb = std::make_unique<Fl_RGB_Image>(&pixmap, FL_GRAY);
    Fl_RGB_Image* result = rgb.get();
    cache[key] = std::move(rgb);
    return result;
}

void DrawIcon(HICON icon, int x, int y, int size) {
    if (Fl_RGB_Image* image = IconImage(icon, size)) image->draw(x, y);
}

}  // namespace posbench::ui::fltk
