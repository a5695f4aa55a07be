/*
 * Works an X display from outside by building xdotool and xprop command lines and reading what
 * they print. The commands run through Shell, which drops the exit status, so a failed command
 * shows only as missing output. Window ids stay strings all the way from FindWindow to the calls
 * that focus, click, measure or take a picture.
 */
#include "tests/support/x_session.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "tests/support/timing.h"

namespace posbench::xsession {

std::string Shell(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    // A line longer than the buffer arrives in pieces, which are simply joined again.
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) out += buffer.data();
    pclose(pipe);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

std::string FindWindow(const std::string& title) {
    // --sync makes xdotool wait for a match, and timeout bounds that wait. The anchors refuse
    // longer titles that merely contain this one, and head keeps one id if several windows match.
    return Shell("timeout 20 xdotool search --sync --onlyvisible --name '^" + title +
                 "$' | head -n 1");
}

bool IsShown(const std::string& title) {
    return !Shell("xdotool search --onlyvisible --name '^" + title + "$'").empty();
}

bool MenuShown() {
    std::istringstream ids(
        Shell("xdotool search --onlyvisible --maxdepth 1 --class '' 2>/dev/null"));
    // A window can vanish between the search and this query; xprop's complaint is then discarded
    // and the id just does not count.
    for (std::string id; std::getline(ids, id);) {
        if (Shell("xprop -id " + id + " _NET_WM_WINDOW_TYPE 2>/dev/null")
                .find("_NET_WM_WINDOW_TYPE_MENU") != std::string::npos)
            return true;
    }
    return false;
}

bool WaitFor(const std::function<bool()>& done, int seconds) {
    return posbench::testing::WaitFor(done, std::chrono::seconds(seconds),
                                      std::chrono::milliseconds(50));
}

void Focus(const std::string& window, const std::string& then) {
    // Chaining lets --sync finish the focus change before the next command sends its input.
    Shell("xdotool windowfocus --sync " + window + (then.empty() ? "" : " " + then));
}

namespace {
std::string ClickCommand(const std::string& window, long x, long y, int button) {
    return "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
           " click " + std::to_string(button);
}
}  // namespace

void Click(const std::string& window, long x, long y, int button) {
    Shell("xdotool " + ClickCommand(window, x, y, button));
}

void FocusAndClick(const std::string& window, long x, long y, int button) {
    Focus(window, ClickCommand(window, x, y, button));
}

WindowSize Geometry(const std::string& window) {
    WindowSize g;
    // --shell prints KEY=VALUE lines, and 6 and 7 are the lengths of the two prefixes. Without
    // such lines the size stays 0 by 0.
    std::istringstream lines(Shell("xdotool getwindowgeometry --shell " + window));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("WIDTH=", 0) == 0) g.width = std::atoi(line.c_str() + 6);
        if (line.rfind("HEIGHT=", 0) == 0) g.height = std::atoi(line.c_str() + 7);
    }
    return g;
}

long DialogUnits::X(double units) const {
    // Halves round away from zero: 100 units at scale 1.25 are 187.5, so 188 pixels.
    return std::lround(units * 1.5 * scale);
}

long DialogUnits::Y(double units) const {
    return std::lround(units * 1.625 * scale);
}

std::filesystem::path ArtifactsDir() {
    const std::filesystem::path artifacts = POSBENCH_ARTIFACTS_DIR;
    std::filesystem::create_directories(artifacts);
    return artifacts;
}

std::string FreshArtifact(const std::string& name) {
    const std::string path = (ArtifactsDir() / name).string();
    // Removing a file that does not exist is no error here. A file found at this path later was
    // therefore written after this call.
    std::filesystem::remove(path);
    return path;
}

void TakeScreenshot(const std::string& path, const std::string& window,
                    std::chrono::milliseconds settle) {
    std::this_thread::sleep_for(settle);
    Shell(std::string(POSBENCH_SCREENSHOT_TOOL) + " '" + path + "'" +
          (window.empty() ? "" : " " + window));
}

}  // namespace posbench::xsession
