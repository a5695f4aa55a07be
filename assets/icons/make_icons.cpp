// make_icons DIR: writes the desktop icons of both programs into DIR, in the folders of
// the hicolor icon theme: 16x16, 32x32 and 48x48 PNG images and a scalable SVG, all
// from our own XPM pictures (48 is the 16 picture with each pixel three times as large,
// which keeps it sharp).
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "assets/icons/icon_files.h"
#include "assets/icons/program_icons.h"

namespace {

using namespace posbench::assets;

bool WriteIcons(const std::filesystem::path& dir, const std::string& name, const char* const* xpm16,
                const char* const* xpm32) {
    const auto small = DecodeXpm(xpm16);
    const auto large = DecodeXpm(xpm32);
    if (!small || !large) return false;
    auto place = [&](const std::string& size, const std::string& extension) {
        const std::filesystem::path folder = dir / size / "apps";
        std::filesystem::create_directories(folder);
        return (folder / (name + extension)).string();
    };
    std::ofstream(place("scalable", ".svg")) << SvgOf(*large);
    return WritePng(*small, place("16x16", ".png")) && WritePng(*large, place("32x32", ".png")) &&
           WritePng(Enlarge(*small, 3), place("48x48", ".png"));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons DIR\n");
        return 2;
    }
    const bool written = WriteIcons(argv[1], "valmora", kValmoraIcon16, kValmoraIcon32) &&
                         WriteIcons(argv[1], "corvane", kCorvaneIcon16, kCorvaneIcon32);
    if (!written) std::fprintf(stderr, "make_icons: cannot write the icons into %s\n", argv[1]);
    return written ? 0 : 1;
}
