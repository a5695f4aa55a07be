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
#include <optional>
#include <string>

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

extern char** environ;

namespace posbench::testing {

class UserLocale {
  public:
    // language and territory such as "de_DE"; the locale is <that>.UTF-8.
    explicit UserLocale(const std::string& languageTerritory)
        : name_(languageTerritory + ".UTF-8") {
        if (dir_.path().empty()) return;
        const std::string input = languageTerritory;
        const std::string output = dir_.path() + "/" + name_;
        const char* argv[] = {"localedef", "-i",           input.c_str(), "-f",
                              "UTF-8",     output.c_str(), nullptr};
        pid_t child = 0;
        int status = 0;
        built_ = ::posix_spawnp(&child, "localedef", nullptr, nullptr,
                                const_cast<char* const*>(argv), environ) == 0 &&
                 ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0;
        path_.emplace("LOCPATH", dir_.path());
        all_.emplace("LC_ALL", name_);
    }
    ~UserLocale() { std::setlocale(LC_ALL, "C"); }
    UserLocale(const UserLocale&) = delete;
    UserLocale& operator=(const UserLocale&) = delete;

    // False when localedef is missing or failed; the test cannot go on.
    bool Built() const { return built_; }

  private:
    std::string name_;
    TempDir dir_{"posbench-locale"};
    bool built_ = false;
    std::optional<ScopedEnv> path_;
    std::optional<ScopedEnv> all_;
};

}  // namespace posbench::testing
