// In real windows: the system menu opens on a right click on the dialog's
// background, its About entry opens the About box, Esc closes the box and Alt+F4 the
// main dialog through its cancel path. Screenshots are kept as artifacts.
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/ui/fltk/fltk_backend.h"
#include "tests/shell/test_main_dialog.h"
#include "tests/support/x_session.h"

namespace {

using namespace posbench::ui;
using namespace posbench::xsession;

TEST(RealWindowShell, SystemMenuAboutEntryOpensAboutAndKeysCloseBoth) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    std::unique_ptr<Backend> backend = fltk::CreateFltkBackend();
    ASSERT_NE(backend, nullptr);
    const ScopedBackend installed(*backend);
    RegisterResources(WithMainDialog(posbench::shell::ValmoraCommonResources(), kMainStyles));

    const std::string menuShot = FreshArtifact("shell_system_menu.png");
    const std::string aboutShot = FreshArtifact("shell_about_valmora.png");

    std::atomic<bool> aboutSeen{false}, aboutGone{false};
    std::thread operatorThread([&] {
        std::string main = FindWindow("Valmora");
        if (main.empty()) return;
        FocusAndClick(main, 4, 4, 3);
        TakeScreenshot(menuShot, "", std::chrono::milliseconds(500));
        Shell("xdotool key a");  // the About entry's mnemonic
        std::string about = FindWindow("About Valmora");
        if (about.empty()) return;
        aboutSeen = true;
        TakeScreenshot(aboutShot, "", std::chrono::milliseconds(300));
        Focus(about, "key Escape");
        aboutGone = WaitFor([] { return !IsShown("About Valmora"); }, 5);
        Focus(main, "key alt+F4");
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
}

}  // namespace
