// Writes a program's resource script and its icon file for the Windows resource
// compiler, from the same resources the program registers at run time:
//   posbench_make_resource_script valmora|corvane DIR   ->  DIR/NAME.rc, DIR/NAME.ico
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/ui/win32/icon_file.h"
#include "platform/ui/win32/resource_script.h"
#include "shell/program_resources.h"
#include "shell/resource_ids.h"

namespace {

bool WriteFile(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing writes out what is still buffered, so the test below also catches an error that
    // appears only then, besides a failed open or write.
    out.close();
    if (!out)
        std::fprintf(stderr, "posbench_make_resource_script: cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Any other argument count gives an empty name, which fails the check below, so argv[2] is
    // read only when it exists.
    const std::string program = argc == 3 ? argv[1] : "";
    if (program != "valmora" && program != "corvane") {
        std::fprintf(stderr, "usage: posbench_make_resource_script valmora|corvane DIR\n");
        return 2;
    }
    const std::string dir = argv[2];
    const posbench::ui::ResourceSet resources = program == "valmora"
                                                    ? posbench::shell::ValmoraCommonResources()
                                                    : posbench::shell::CorvaneCommonResources();
    // Maps each icon's id to its file name, for the script to refer to.
    std::map<UINT, std::string> iconFiles;
    for (const posbench::ui::IconResource& icon : resources.icons) {
        std::string error;
        auto bytes = posbench::ui::win32::IconFileBytes(icon, &error);
        if (!bytes) {
            std::fprintf(stderr, "posbench_make_resource_script: icon %u: %s\n", icon.id,
                         error.c_str());
            return 1;
        }
        // The name carries the id, so several icons of one program don't overwrite each other: id
        // 128 of valmora gives valmora_128.ico. The map gets this bare name, without the
        // directory.
        const std::string name = program + "_" + std::to_string(icon.id) + ".ico";
        if (!WriteFile(dir + "/" + name, bytes->data(), bytes->size())) return 1;
        iconFiles[icon.id] = name;
    }
    // The script comes last, so a failed icon ends the program before any script is written.
    const std::string script = posbench::ui::win32::ResourceScript(resources, iconFiles);
    return WriteFile(dir + "/" + program + ".rc", script.data(), script.size()) ? 0 : 1;
}
