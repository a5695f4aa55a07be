// A program's start takes the user's locale from the environment for the system's texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "platform/comm/comm.h"
#include "platform/ui/app_main.h"
#include "tests/support/scoped_env.h"
#include "tests/support/user_locale.h"

namespace {

// What an "Error" box shows for a port that names no device.
std::string MissingDeviceText() {
    char text[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ERROR_FILE_NOT_FOUND, 0, text, sizeof text,
                   nullptr);
    return text;
}

std::string Decimal() {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 12.5);
    return text;
}

// Runs a program's start up to the point where it finds no display (DISPLAY unset).
void StartProgram() {
    const posbench::testing::ScopedEnv noDisplay("DISPLAY");
    EXPECT_EQ(posbench::ui::RunApplication(posbench::ui::ResourceSet{}), 1);
}

TEST(ProgramStart, SystemTextsComeInTheUsersLanguageWhereInstalledWhileNumbersStayC) {
    posbench::testing::UserLocale german("de_DE");
    ASSERT_TRUE(german.Built()) << "localedef (packages locales, libc-l10n) is needed";
    const struct {
        const char* locale;
        const char* text;
    } cases[] = {
        {"de_DE.UTF-8", "Datei oder Verzeichnis nicht gefunden"},
        {"xx_XX.UTF-8", "No such file or directory"},  // not installed: C
        {"C.UTF-8", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ::setenv("LC_ALL", c.locale, 1);
        StartProgram();
        EXPECT_EQ(MissingDeviceText(), c.text);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        EXPECT_EQ(Decimal(), "12.50");
        std::setlocale(LC_ALL, "C");
    }
}

}  // namespace
