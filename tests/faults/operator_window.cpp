#include "tests/faults/operator_window.h"

#include <cmath>
#include <sstream>

#include "tests/support/x_session.h"

namespace posbench::faults {

using namespace posbench::xsession;

OperatorWindow::OperatorWindow(const std::string& title, int unitsAcross)
    : m_id(FindWindow(title)) {
    if (m_id.empty()) return;
    const WindowSize size = Geometry(m_id);
    m_perUnitX = size.width / static_cast<double>(unitsAcross);
    m_perUnitY = m_perUnitX * 1.625 / 1.5;
}

void OperatorWindow::Click(double x, double y) {
    // No window manager: the window gets the focus from us.
    FocusAndClick(m_id, std::lround(x * m_perUnitX), std::lround(y * m_perUnitY));
}

std::string OperatorWindow::CopyText(double x, double y) {
    Click(x, y);
    Shell("xdotool key ctrl+a ctrl+c; sleep 0.2");
    // An empty box copies nothing, and xclip says so: that is an empty text here.
    return Shell("timeout 5 xclip -o -selection clipboard 2>/dev/null");
}

std::vector<std::string> VisibleTitles() {
    std::vector<std::string> titles;
    std::istringstream ids(Shell("xdotool search --onlyvisible --name '' 2>/dev/null"));
    for (std::string id; std::getline(ids, id);) {
        // FLTK keeps untitled helper windows of its own (menus, tooltips).
        const std::string title = id.empty() ? "" : Shell("xdotool getwindowname " + id);
        if (!title.empty()) titles.push_back(title);
    }
    return titles;
}

bool AnswerBox(const std::string& caption, int seconds) {
    const std::string box =
        Shell("timeout " + std::to_string(seconds) +
              " xdotool search --sync --onlyvisible --name '^" + caption + "$' | head -n 1");
    // The search matched a pattern: the caption must be the same, byte for byte.
    if (box.empty() || Shell("xdotool getwindowname " + box) != caption) return false;
    Focus(box, "key Return");
    return WaitFor([&] { return !IsShown(caption); }, 10);
}

}  // namespace posbench::faults
