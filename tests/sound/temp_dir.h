/*
 * Gives a test a fresh directory, writes byte files into it and deletes the whole tree when the
 * object goes.
 */
#pragma once
// A directory of its own for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace posbench::sound::testing {

class TempDir {
  public:
    TempDir() {
        // mkdtemp overwrites the six X's in place, hence a writable string; if it fails, path() is
        // empty.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "posbench-sound-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string{};
    }
    ~TempDir() {
        // The error_code overload reports failure without throwing, as a destructor must not.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::string file = path_ + "/" + name;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before the path is returned.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return file;
    }

  private:
    std::string path_;
};

}  // namespace posbench::sound::testing
