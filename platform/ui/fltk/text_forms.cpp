/*
 * Converts text between the program's form and the forms FLTK's labels, menus and text widgets
 * expect, and lays out the clipboard copy of a message box. The functions keep no state and return
 * new strings.
 */
#include "platform/ui/fltk/text_forms.h"

namespace posbench::ui::fltk {

std::string LiteralLabel(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '@') out += '@';
        out += c;
    }
    return out;
}

// Doubles both special characters: "R&D" becomes "R&&D".
std::string LiteralMenuLabel(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '@' || c == '&') out += c;
        out += c;
    }
    return out;
}

// Puts a backslash before each character that has a meaning in a menu path, so "A/B" stays one
// entry and does not become a submenu.
std::string LiteralMenuPath(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '/' || c == '\\' || c == '&' || c == '_') out += '\\';
        out += c;
    }
    return out;
}

// CR LF, a lone CR and a lone LF each end one line. The result has at least one line: "" gives one
// empty line and "a\n" gives "a" and "".
std::vector<std::string> LabelLines(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else if (c == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

std::string ToWidgetLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a CR only before an LF; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += text[i];
    }
    return out;
}

// Expects bare LF line ends: text that already has CR LF would get a second CR.
std::string FromWidgetLines(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

std::string MenuEntryText(const std::string& text) {
    // Without a tab, find returns npos and the whole text is kept; "Copy\tCtrl+C" gives "Copy".
    return text.substr(0, text.find('\t'));
}

std::string MessageBoxCopyText(const std::string& caption, const std::string& text,
                               const std::vector<std::string>& buttons) {
    const std::string rule = "---------------------------\n";
    std::string row;
    for (const std::string& button : buttons) row += button + "   ";
    std::string lines;
    for (const std::string& line : LabelLines(text)) lines += line + "\n";
    return rule + caption + "\n" + rule + lines + rule + row + "\n" + rule;
}

}  // namespace posbench::ui::fltk
