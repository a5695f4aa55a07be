// posbench_screenshot OUT.png [WINDOW]: writes what the X display shows, the whole
// screen or one window (an id as xdotool prints it), as a PNG file. Real-window tests
// keep these as artifacts.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Counts the zero bits below the lowest set bit of a channel mask, so 0xFF00 gives 8. The test for
// zero ends the loop at once for an empty mask, which would otherwise shift forever.
int Shift(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool WritePng(const char* path, int width, int height, const std::vector<unsigned char>& rgb) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, so a failure in any png call below
    // also ends up in this branch, which frees both structs and closes the file. The null tests
    // come first because png_jmpbuf needs a live struct.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows are packed with no padding, so row y starts at y * width * 3: for a width of 100, row 2
    // starts at byte 600.
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgb[static_cast<size_t>(y) * width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a write error can show up only here.
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUT.png [WINDOW]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "%s: cannot open the display\n", argv[0]);
        return 1;
    }
    // Base 0 takes a decimal id as well as a hexadecimal one with 0x.
    Window window = argc == 3 ? static_cast<Window>(std::strtoul(argv[2], nullptr, 0))
                              : DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes)) {
        std::fprintf(stderr, "%s: no window %s\n", argv[0], argv[2]);
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        std::fprintf(stderr, "%s: cannot read the window's pixels\n", argv[0]);
        return 1;
    }
    const int width = image->width, height = image->height;
    const int rs = Shift(image->red_mask), gs = Shift(image->green_mask),
              bs = Shift(image->blue_mask);
    // A mask shifted down to bit 0 is also the largest value of its channel: 0xF800 >> 11 is 31.
    const unsigned long rm = image->red_mask >> rs, gm = image->green_mask >> gs,
                        bm = image->blue_mask >> bs;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned long p = XGetPixel(image, x, y);
            unsigned char* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Stretches the channel to 0..255 whatever its depth. With a 5-bit mask, 31 becomes
            // 255 and 16 becomes 16 * 255 / 31 = 131. An empty mask divides by 1 and gives 0.
            out[0] = static_cast<unsigned char>(((p >> rs) & rm) * 255 / (rm ? rm : 1));
            out[1] = static_cast<unsigned char>(((p >> gs) & gm) * 255 / (gm ? gm : 1));
            out[2] = static_cast<unsigned char>(((p >> bs) & bm) * 255 / (bm ? bm : 1));
        }
    }
    XDestroyImage(image);
    XCloseDisplay(display);
    if (!WritePng(argv[1], width, height, rgb)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[1], argv[1]);
        return 1;
    }
    return 0;
}
