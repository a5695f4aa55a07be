// The pictures of icon resources as FLTK images: the nearest size is taken, and each
// icon and size is made once and kept, so that every window of a program shares it.
// FLTK reads the pictures' colours through the display: run under xvfb-run.
#include "platform/ui/fltk/icon_images.h"

#include <FL/Fl.H>
#include <FL/Fl_RGB_Image.H>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/icon.h"
#include "platform/ui/resources.h"

namespace {

using namespace posbench::ui;

// Pictures whose widths tell them apart: the 16 x 16 one is 2 pixels wide, the 32 x 32
// one 4.
const char* const kSmall[] = {"2 2 1 1", "a c #FF0000", "aa", "aa"};
const char* const kLarge[] = {"4 4 1 1", "a c #0000FF", "aaaa", "aaaa", "aaaa", "aaaa"};

TEST(IconImages, TheNearestSizeIsMadeOnceAndKept) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    ASSERT_GT(Fl::w(), 0);  // opens the display
    ResourceSet r;
    r.icons = {IconResource{128, {IconImage{16, kSmall}, IconImage{32, kLarge}}},
               IconResource{129, {}}};
    RegisterResources(r);
    const HICON icon = LoadIconA(nullptr, 128);
    ASSERT_NE(icon, nullptr);

    struct Case {
        int size;
        int width;  // of the picture taken
    };
    for (const Case& c : {Case{32, 4}, Case{16, 2}, Case{20, 2}, Case{48, 4}}) {
        SCOPED_TRACE(c.size);
        Fl_RGB_Image* image = posbench::ui::fltk::IconImage(icon, c.size);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->w(), c.width);
        EXPECT_EQ(posbench::ui::fltk::IconImage(icon, c.size), image);  // kept, not made again
    }
    EXPECT_NE(posbench::ui::fltk::IconImage(icon, 16), posbench::ui::fltk::IconImage(icon, 32));
    // No icon, or one without pictures, has no image.
    EXPECT_EQ(posbench::ui::fltk::IconImage(nullptr, 32), nullptr);
    EXPECT_EQ(posbench::ui::fltk::IconImage(LoadIconA(nullptr, 129), 32), nullptr);
}

}  // namespace
