/*
 * Creates the folder and checks it in steps, returning the message of the first one that fails.
 */
#include "devices/virtual-printer/out_folder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace posbench::vprinter {

std::string PrepareOutFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code code;
    fs::create_directories(dir, code);
    if (code) return code.message();
    if (!fs::is_directory(dir, code)) return std::strerror(ENOTDIR);
    // Creating files in a folder takes search permission as well as write permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
    return "";
}

}  // namespace posbench::vprinter
