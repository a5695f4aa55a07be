/*
 * Writes a program's icon files and then its resource script into a directory. The icons come
 * first because the script refers to them by the names gathered on the way. The first failure is
 * reported on stderr and ends the run, leaving files already written in place.
 */
#include "platform/ui/resource_files.h"

#include <cstdio>
#include <fstream>
#include <map>

#include "platform/ui/win32/icon_file.h"
#include "platform/ui/win32/resource_script.h"

namespace posbench::ui {
namespace {

bool WriteBytes(const std::string& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Closing flushes the buffer, so the stream is tested after it; a full disk may show only
    // here. A failed open also leaves the stream in a failed state.
    out.close();
    if (!out) std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return static_cast<bool>(out);
}

}  // namespace

bool WriteResourceFiles(const ResourceSet& resources, const std::string& name,
                        const std::string& dir) {
    std::map<UINT, std::string> iconFiles;
    for (const IconResource& icon : resources.icons) {
        std::string error;
        auto bytes = win32::IconFileBytes(icon, &error);
        if (!bytes) {
            std::fprintf(stderr, "icon %u: %s\n", icon.id, error.c_str());
            return false;
        }
        // The script gets this name without the directory, since both files lie side by side:
        // "app" and icon 128 give "app_128.ico".
        const std::string file = name + "_" + std::to_string(icon.id) + ".ico";
        if (!WriteBytes(dir + "/" + file, bytes->data(), bytes->size())) return false;
        iconFiles[icon.id] = file;
    }
    const std::string script = win32::ResourceScript(resources, iconFiles);
    return WriteBytes(dir + "/" + name + ".rc", script.data(), script.size());
}

int ResourceFilesMain(int argc, const char* const* argv, const ResourceSet& resources,
                      const std::string& name) {
    // The exit code is 2 for wrong usage, 1 for a failed write or conversion and 0 for success.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR  (writes DIR/%s.rc and its icon files)\n",
                     argc > 0 ? argv[0] : "resource-script", name.c_str());
        return 2;
    }
    return WriteResourceFiles(resources, name, argv[1]) ? 0 : 1;
}

}  // namespace posbench::ui
