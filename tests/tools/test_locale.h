#pragma once
// A locale for a test, built on the spot with localedef (packages locales and
// libc-l10n), since a machine need not have installed the language a test wants.
// While a UserLocale lives, LOCPATH names its directory and LC_ALL its name, so that
// setlocale(LC_ALL, "") picks it up; afterwards the C locale and the old variables
// come back.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <clocale>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/tools/scoped_env.h"

extern char** environ;

namespace posbench::testing {

class UserLocale {
  public:
    // language and territory such as "de_DE"; the locale is <that>.UTF-8.
    explicit UserLocale(const std::string& languageTerritory)
        : name_(languageTerritory + ".UTF-8") {
        char pattern[] = "/tmp/posbench-locale-XXXXXX";
        if (::mkdtemp(pattern) == nullptr) return;
        dir_ = pattern;
        const std::string input = languageTerritory;
        const std::string output = dir_ + "/" + name_;
        const char* argv[] = {"localedef", "-i",           input.c_str(), "-f",
                              "UTF-8",     output.c_str(), nullptr};
        pid_t child = 0;
        int status = 0;
        built_ = ::posix_spawnp(&child, "localedef", nullptr, nullptr,
                                const_cast<char* const*>(argv), environ) == 0 &&
                 ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0;
        path_.emplace("LOCPATH", dir_);
        all_.emplace("LC_ALL", name_);
    }
    ~UserLocale() {
        std::setlocale(LC_ALL, "C");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    // False when localedef is missing or failed; the test cannot go on.
    bool Built() const { return built_; }

  private:
    std::string name_;
    std::string dir_;
    bool built_ = false;
    std::optional<ScopedEnv> path_;
    std::optional<ScopedEnv> all_;
};

}  // namespace posbench::testing
