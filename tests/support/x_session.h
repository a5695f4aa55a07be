#pragma once
// What real-window tests do on the X display, through xdotool as an outside operator
// would: find windows by title, focus, click and press keys, and keep screenshots
// under the build's artifacts folder.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace posbench::xsession {

// Runs a shell command and gives what it printed, the last line end cut off.
std::string Shell(const std::string& command);

// The id of the visible window with exactly this title, waiting up to 20 seconds;
// empty when none came.
std::string FindWindow(const std::string& title);
// Whether a window with exactly this title is visible now.
bool IsShown(const std::string& title);
// Whether a pop-up menu is on the screen: a mapped top-level window of the menu type.
// Keys meant for it go only once it is there; early ones leave it open.
bool MenuShown();

// Polls until done() holds or the seconds are up; the last answer of done().
bool WaitFor(const std::function<bool()>& done, int seconds = 20);

// Gives the window the focus (there is no window manager), then runs the xdotool
// commands in `then`, if any, in the same call ("key Return").
void Focus(const std::string& window, const std::string& then = "");
// Moves the mouse to a point of the window, in pixels, and clicks there.
void Click(const std::string& window, long x, long y, int button = 1);
void FocusAndClick(const std::string& window, long x, long y, int button = 1);

struct WindowSize {
    int width = 0, height = 0;
};
WindowSize Geometry(const std::string& window);

// Dialog units to pixels: 1.5 pixels across and 1.625 down per unit at scale 1.
struct DialogUnits {
    double scale = 1.0;
    long X(double units) const;
    long Y(double units) const;
};

// The artifacts folder, created if missing.
std::filesystem::path ArtifactsDir();
// The path of an artifact in that folder, any earlier file of that name removed.
std::string FreshArtifact(const std::string& name);
// Writes the screen, or one window, as a PNG file after letting it settle.
void TakeScreenshot(const std::string& path, const std::string& window = "",
                    std::chrono::milliseconds settle = std::chrono::milliseconds(0));

}  // namespace posbench::xsession
