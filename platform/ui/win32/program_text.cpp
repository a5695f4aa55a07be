// The text of a program of the Windows subsystem, which the system starts without a
// console and, unless redirected, without standard handles.
#include "platform/ui/program_text.h"

#include "platform/base/win32/windows_api.h"

namespace posbench::ui {
namespace {

bool WriteAll(HANDLE out, const std::string& text) {
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    return WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace

void ShowProgramText(const std::string& text, const std::string& caption) {
    // Redirected to a file or a pipe (or given a console handle it may use): write there.
    if (WriteAll(GetStdHandle(STD_OUTPUT_HANDLE), text)) return;
    // Started from a console window: print in it, below the command.
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        HANDLE console =
            CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, OPEN_EXISTING, 0, nullptr);
        std::string lines;  // the console wants CR LF
        for (char c : text) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
        const bool printed = WriteAll(console, lines);
        if (console != INVALID_HANDLE_VALUE) CloseHandle(console);
        FreeConsole();
        if (printed) return;
    }
    // From the desktop: nowhere to print.
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    MessageBoxA(nullptr, shown.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

std::string PortNamesHelpLine(const std::string&) {
    return "The COM ports it\noffers are the system's own.\n";
}

}  // namespace posbench::ui
