// In real windows: the system menu opens on a right click on the dialog's
// background, its About entry opens the About box, Esc closes the box and Alt+F4 the
// main dialog through its cancel path. Screenshots are kept as artifacts.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/ui/fltk/fltk_backend.h"
#include "tests/shell/test_main_dialog.h"

namespace {

using namespace posbench::ui;

std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string FindWindow(const std::string& name) {
    return Shell("timeout 20 xdotool search --sync --onlyvisible --name '^" + name +
                 "$' | head -n 1");
}

TEST(RealWindowShell, SystemMenuAboutEntryOpensAboutAndKeysCloseBoth) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    std::unique_ptr<Backend> backend = fltk::CreateFltkBackend();
    ASSERT_NE(backend, nullptr);
    Backend* previous = SetBackend(backend.get());
    RegisterResources(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));

    const std::filesystem::path artifacts = POSBENCH_ARTIFACTS_DIR;
    std::filesystem::create_directories(artifacts);
    const std::string menuShot = (artifacts / "shell_system_menu.png").string();
    const std::string aboutShot = (artifacts / "shell_about_valmora.png").string();
    std::filesystem::remove(menuShot);
    std::filesystem::remove(aboutShot);

    std::atomic<bool> aboutSeen{false}, aboutGone{false};
    std::thread operatorThread([&] {
        std::string main = FindWindow("Valmora");
        if (main.empty()) return;
        Shell("xdotool windowfocus --sync " + main + " mousemove --window " + main +
              " 4 4 click 3");
        Shell("sleep 0.5; " POSBENCH_SCREENSHOT_TOOL " '" + menuShot + "'");
        Shell("xdotool key a");  // the About entry's mnemonic
        std::string about = FindWindow("About Valmora");
        if (about.empty()) return;
        aboutSeen = true;
        Shell("sleep 0.3; " POSBENCH_SCREENSHOT_TOOL " '" + aboutShot + "'");
        Shell("xdotool windowfocus --sync " + about + " key Escape");
        for (int i = 0; i < 50 && !aboutGone; ++i)
            aboutGone = Shell("xdotool search --onlyvisible --name '^About Valmora$'").empty() ||
                        (Shell("sleep 0.1"), false);
        Shell("xdotool windowfocus --sync " + main + " key alt+F4");
    });

    CTestMainDlg dlg;
    Fl::add_timeout(
        40.0,
        [](void* data) {
            for (Fl_Window* w = Fl::first_window(); w != nullptr; w = Fl::first_window()) w->hide();
            static_cast<CTestMainDlg*>(data)->EndDialog(-2);
        },
        &dlg);
    INT_PTR result = dlg.DoModal();
    Fl::remove_timeout(nullptr, &dlg);
    operatorThread.join();

    EXPECT_TRUE(aboutSeen) << "the About box did not appear";
    EXPECT_TRUE(aboutGone) << "Esc did not close the About box";
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.m_calls, std::vector<std::string>{"OnCancel"});
    EXPECT_TRUE(std::filesystem::exists(aboutShot));
    SetBackend(previous);
}

}  // namespace
