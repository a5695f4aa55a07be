#pragma once
// A program's main window driven as an operator would, through xdotool: clicks at
// positions given in the dialog units of its template, texts of edit boxes copied
// through the clipboard, and message boxes found, read by their captions and
// dismissed.
#include <string>
#include <vector>

namespace posbench::faults {

class OperatorWindow {
  public:
    // Waits for the visible window with this title; its template is unitsAcross wide.
    OperatorWindow(const std::string& title, int unitsAcross);
    bool Found() const { return !m_id.empty(); }

    void Click(double x, double y);
    // The text of the edit box at that point: selected and copied as an operator would.
    std::string CopyText(double x, double y);

  private:
    std::string m_id;
    double m_perUnitX = 1.5;
    double m_perUnitY = 1.625;
};

// The title of every visible window that has one.
std::vector<std::string> VisibleTitles();

// Waits for a message box with exactly this caption and presses Enter on it; false
// when it never came or did not go.
bool AnswerBox(const std::string& caption, int seconds = 20);

}  // namespace posbench::faults
