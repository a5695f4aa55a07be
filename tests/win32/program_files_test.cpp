// The Windows programs as built: their dialog templates are resources of the .exe, the
// running window carries what the templates and the shell give it, and --version prints
// where the operator asked, through a pipe or in the console the program was started
// from.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/win32/windows_api.h"

namespace {

struct DialogResource {
    const char* program;
    unsigned id;
    short cx, cy;
    unsigned controls;
};

// From the documented templates: About boxes 100 and main dialogs 102.
const DialogResource kDialogs[] = {
    {POSBENCH_VALMORA_EXE, 100, 235, 118, 6},
    {POSBENCH_VALMORA_EXE, 102, 320, 297, 22},
    {POSBENCH_CORVANE_EXE, 100, 235, 55, 4},
    {POSBENCH_CORVANE_EXE, 102, 425, 302, 39},
};

#pragma pack(push, 1)
struct DialogExHeader {
    WORD dlgVer, signature;
    DWORD helpId, exStyle, style;
    WORD items;
    short x, y, cx, cy;
};
#pragma pack(pop)

TEST(ProgramFiles, DialogTemplatesAreDialogResources) {
    for (const DialogResource& d : kDialogs) {
        SCOPED_TRACE(std::string(d.program) + " dialog " + std::to_string(d.id));
        HMODULE module = LoadLibraryExA(d.program, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        HRSRC found =
            FindResourceA(module, MAKEINTRESOURCEA(d.id), MAKEINTRESOURCEA(5));  // RT_DIALOG
        ASSERT_NE(found, nullptr);
        ASSERT_GE(SizeofResource(module, found), sizeof(DialogExHeader));
        const auto* header =
            static_cast<const DialogExHeader*>(LockResource(LoadResource(module, found)));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->dlgVer, 1);
        EXPECT_EQ(header->signature, 0xFFFF);
        EXPECT_EQ(header->cx, d.cx);
        EXPECT_EQ(header->cy, d.cy);
        EXPECT_EQ(header->items, d.controls);
        EXPECT_TRUE(header->style & DS_SETFONT);
        FreeLibrary(module);
    }
}

// Runs `command`, waits for it and gives its exit code; standard handles as `startup`
// says.
DWORD RunProgram(std::string command, STARTUPINFOA startup, BOOL inherit, DWORD flags = 0) {
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, inherit, flags, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 0xFFFFFFFF);  // waiting on a box nobody sees
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// The program's dialog (the system's dialog class) once it is shown, that is once it is
// initialised.
HWND WaitForDialog(const char* title) {
    for (int i = 0; i < 200; ++i) {
        HWND window = FindWindowA("#32770", title);
        if (window != nullptr && IsWindowVisible(window)) return window;
        Sleep(50);
    }
    return nullptr;
}

TEST(ProgramFiles, ValmorasCombosHaveTheListedStyles) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = std::string("\"") + POSBENCH_VALMORA_EXE + "\"";
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
    HWND window = WaitForDialog("Valmora");
    ASSERT_NE(window, nullptr) << "no Valmora window";
    // The port list is sorted; no combo scrolls its text, which no template asks for.
    const struct {
        int id;
        LONG_PTR style;
    } combos[] = {{1008, CBS_DROPDOWN | CBS_SORT},
                  {1011, CBS_DROPDOWN},
                  {1012, CBS_DROPDOWN},
                  {1013, CBS_DROPDOWN},
                  {1014, CBS_DROPDOWN}};
    for (const auto& combo : combos) {
        HWND control = GetDlgItem(window, combo.id);
        ASSERT_NE(control, nullptr) << combo.id;
        EXPECT_EQ(GetWindowLongPtrA(control, GWL_STYLE) & 0xFFFF, combo.style) << combo.id;
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

const std::string kValmoraVersion = "Valmora 1.0.0.2 (posbench ";

TEST(ProgramFiles, VersionGoesThroughAPipe) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    EXPECT_EQ(RunProgram(std::string("\"") + POSBENCH_VALMORA_EXE + "\" --version", startup, TRUE),
              0u);
    CloseHandle(writeEnd);
    std::string output;
    char buffer[256];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
        output.append(buffer, got);
    CloseHandle(readEnd);
    EXPECT_EQ(output.rfind(kValmoraVersion, 0), 0u) << output;
}

TEST(ProgramFiles, VersionIsPrintedInTheConsoleItWasStartedFrom) {
    // A console of this test's own, as a command prompt has. The program gets neither
    // the console nor a handle of it (as on Windows, where a program of the Windows
    // subsystem starts without one), so it must attach to it.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());
    HANDLE screen =
        CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(screen, INVALID_HANDLE_VALUE);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    EXPECT_EQ(RunProgram(std::string("\"") + POSBENCH_VALMORA_EXE + "\" --version", startup, FALSE,
                         DETACHED_PROCESS),
              0u);

    CONSOLE_SCREEN_BUFFER_INFO info{};
    ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &info));
    std::string shown;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::string line(static_cast<size_t>(info.dwSize.X), ' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterA(screen, line.data(), static_cast<DWORD>(line.size()),
                                    COORD{0, row}, &read);
        shown += line.substr(0, read) + "\n";
    }
    CloseHandle(screen);
    FreeConsole();
    EXPECT_NE(shown.find(kValmoraVersion), std::string::npos) << shown;
}

}  // namespace

namespace {

TEST(ProgramFiles, VersionStartedFromTheDesktopIsShownInAMessageBox) {
    // No console anywhere and no standard handles: what the desktop gives a program.
    FreeConsole();
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string command = std::string("\"") + POSBENCH_VALMORA_EXE + "\" --version";
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                               nullptr, nullptr, &startup, &process));
    HWND box = WaitForDialog("Valmora");
    ASSERT_NE(box, nullptr) << "no message box titled Valmora";
    char text[256] = {};
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);  // the box's text
    EXPECT_EQ(std::string(text).rfind(kValmoraVersion, 0), 0u) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
