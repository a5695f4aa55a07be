// Texts reach FLTK literally: menu paths escaped, '@' doubled in labels, and the line
// forms of labels and multi-line edit boxes.
#include "platform/ui/fltk/text_forms.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace posbench::ui::fltk;
using ::testing::ElementsAre;

// Pure string functions are checked against literal tables: text on its way to a widget is escaped
// for the place that shows it, line ends are converted in both directions, and a message box is
// laid out as plain text for copying. The three literal forms differ in what they escape, so each
// input is run through all of them: "R&D" gains a backslash in a menu path, stays as it is in a
// label, and gets a second '&' in a menu label.
TEST(TextForms, MenuPathsAndLabelsShowTheTextLiterally) {
    struct Case {
        const char* text;
        const char* menuPath;
        const char* label;
        const char* menuLabel;
    };
    const Case cases[] = {
        {"9600", "9600", "9600", "9600"},
        {"1/2", "1\\/2", "1/2", "1/2"},
        {"a\\b", "a\\\\b", "a\\b", "a\\b"},
        {"R&D", "R\\&D", "R&D", "R&&D"},
        {"_x", "\\_x", "_x", "_x"},
        {"@->", "@->", "@@->", "@@->"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LiteralMenuPath(c.text), c.menuPath) << c.text;
        EXPECT_EQ(LiteralLabel(c.text), c.label) << c.text;
        EXPECT_EQ(LiteralMenuLabel(c.text), c.menuLabel) << c.text;
    }
}

TEST(TextForms, LabelLinesBreakAtCrLfAndAloneCr) {
    // A CR with no LF ends a line too, so two in a row leave an empty line between "Set" and
    // "Comm"; the tabs stay in the text.
    EXPECT_THAT(LabelLines("Note:\r\tSet\r\r\tComm"), ElementsAre("Note:", "\tSet", "", "\tComm"));
    EXPECT_THAT(LabelLines("a\r\nb\nc"), ElementsAre("a", "b", "c"));
    EXPECT_THAT(LabelLines("one"), ElementsAre("one"));
    EXPECT_THAT(LabelLines("end\n"), ElementsAre("end", ""));
}

TEST(TextForms, MultiLineEditTextRoundTrips) {
    EXPECT_EQ(ToWidgetLines("a\r\nb\r\n"), "a\nb\n");
    // Only the CR LF pair is converted; a CR alone passes through unchanged.
    EXPECT_EQ(ToWidgetLines("lone\rcr"), "lone\rcr");
    EXPECT_EQ(FromWidgetLines("a\nb"), "a\r\nb");
    EXPECT_EQ(FromWidgetLines(ToWidgetLines("x\r\ny")), "x\r\ny");
}

TEST(TextForms, MenuEntryTextDropsTheKeyHint) {
    // The text is cut at the tab, and the '&' that marks the access key stays.
    EXPECT_EQ(MenuEntryText("&Close\tAlt+F4"), "&Close");
    EXPECT_EQ(MenuEntryText("&About Valmora..."), "&About Valmora...");
}

TEST(TextForms, MessageBoxCopyTextHasTheDashedLayout) {
    // Three spaces follow each button, the last one included.
    EXPECT_EQ(
        MessageBoxCopyText("Configure Port", "You must configure the port before opening", {"OK"}),
        "---------------------------\n"
        "Configure Port\n"
        "---------------------------\n"
        "You must configure the port before opening\n"
        "---------------------------\n"
        "OK   \n"
        "---------------------------\n");
    // The text's own lines, whatever ends them; several buttons in a row.
    EXPECT_EQ(MessageBoxCopyText("Q", "A Port is Already Open\nExit\r\nRestart", {"Yes", "No"}),
              "---------------------------\n"
              "Q\n"
              "---------------------------\n"
              "A Port is Already Open\n"
              "Exit\n"
              "Restart\n"
              "---------------------------\n"
              "Yes   No   \n"
              "---------------------------\n");
}

}  // namespace
