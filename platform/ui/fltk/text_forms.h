#pragma once
// How texts of the tools reach FLTK unchanged: FLTK reads '@' in labels as a symbol,
// and '/', '\\', '&' and '_' in menu paths as structure. These helpers give the forms
// that show the text literally, and the line forms of edit boxes and labels. Pure
// functions, no FLTK.
#include <string>
#include <vector>

namespace posbench::ui::fltk {

// A label drawn by FLTK: '@' doubled, so that it is shown and not read as a symbol.
std::string LiteralLabel(const std::string& text);
// A menu item's label as FLTK draws it: '@' and '&' doubled, so neither becomes a
// symbol or an underline.
std::string LiteralMenuLabel(const std::string& text);
// A menu item text for Fl_Menu_::add: '/', '\\', '&' and '_' escaped.
std::string LiteralMenuPath(const std::string& text);
// Lines of a label: "\r\n", "\n" and a lone "\r" each end a line.
std::vector<std::string> LabelLines(const std::string& text);
// The text of a multi-line edit box in the widget ("\n") and in the program ("\r\n").
std::string ToWidgetLines(const std::string& text);
std::string FromWidgetLines(const std::string& text);
// A menu entry's text and the key hint after its TAB ("&Close\tAlt+F4").
std::string MenuEntryText(const std::string& text);
// What Ctrl+C in a message box copies, in the layout operators know from Windows: the
// caption, the text and the button row, each under a line of dashes, the buttons each
// followed by three blanks. Every line ends with "\n" (the text's lines as a label shows them).
std::string MessageBoxCopyText(const std::string& caption, const std::string& text,
                               const std::vector<std::string>& buttons);

}  // namespace posbench::ui::fltk
