// The list behaviour of combo boxes, through the messages the dialogs send.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/framework.h"
#include "platform/ui/headless/test_driver.h"

namespace {

using namespace posbench::ui;
using posbench::ui::testing::HeadlessDriver;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Opens a dialog holding two combo boxes that differ in the Sorted style alone: control 1 has it,
// control 2 does not. Tests act through the CComboBox members and read the result through the
// driver by control number.
class ComboBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResourceSet r;
        DialogTemplate t;
        t.id = 102;
        t.cx = 100;
        t.cy = 100;
        t.controls = {ComboBox(1, 0, 0, 50, 60, style::DropDown | style::Sorted),
                      ComboBox(2, 0, 20, 50, 60, style::DropDown)};
        r.dialogs = {t};
        // The template must be registered before Open, since the dialog knows it only by its
        // number, 102.
        RegisterResources(r);
        ui.Open(dlg);
        // The members borrow the window handles of the dialog's controls; TearDown gives them back
        // before the members are destroyed.
        sorted.m_hWnd = dlg.GetDlgItem(1)->m_hWnd;
        plain.m_hWnd = dlg.GetDlgItem(2)->m_hWnd;
    }
    void TearDown() override {
        sorted.m_hWnd = nullptr;
        plain.m_hWnd = nullptr;
    }
    // Declared before dlg, so it is destroyed after it.
    HeadlessDriver ui;
    CDialog dlg{102};
    CComboBox sorted;
    CComboBox plain;
};

TEST_F(ComboBoxTest, SortedComboOrdersTextWithoutRegardToCase) {
    struct Case {
        std::vector<std::string> added;
        std::vector<std::string> shown;
    };
    // Order is by text and not by number, which puts "10" between "1" and "2".
    const Case cases[] = {
        {{"1", "2", "10"}, {"1", "10", "2"}},
        {{"b", "A", "c", "B"}, {"A", "b", "B", "c"}},  // equal texts keep their order
        {{"COM3", "com1", "Com2"}, {"com1", "Com2", "COM3"}},
    };
    for (const Case& c : cases) {
        sorted.ResetContent();
        for (const std::string& s : c.added) sorted.AddString(s.c_str());
        EXPECT_THAT(ui.Items(1), ElementsAreArray(c.shown));
    }
}

TEST_F(ComboBoxTest, UnsortedComboKeepsInsertionOrderAndReturnsIndexes) {
    EXPECT_EQ(plain.AddString("9600"), 0);
    EXPECT_EQ(plain.AddString("110"), 1);
    EXPECT_EQ(sorted.AddString("2"), 0);
    // "10" sorts before the "2" already there, so it takes index 0 and moves "2" to 1.
    EXPECT_EQ(sorted.AddString("10"), 0);  // the index where it went
    EXPECT_THAT(ui.Items(2), ElementsAre("9600", "110"));
    EXPECT_EQ(plain.GetCount(), 2);
}

TEST_F(ComboBoxTest, SelectionAndItemTexts) {
    for (const char* s : {"None", "Odd", "Even"}) plain.AddString(s);
    EXPECT_EQ(plain.GetCurSel(), CB_ERR);
    EXPECT_EQ(plain.SetCurSel(2), 2);
    EXPECT_EQ(plain.GetCurSel(), 2);
    EXPECT_EQ(ui.Text(2), "Even");
    std::string text;
    plain.GetLBText(1, text);
    EXPECT_EQ(text, "Odd");
    char buffer[8] = "xxxxxxx";
    // The result is the text's length without the terminating null.
    EXPECT_EQ(plain.GetLBText(0, buffer), 4);
    EXPECT_STREQ(buffer, "None");
    // Out of range: an error, the selection cleared, no text.
    EXPECT_EQ(plain.SetCurSel(3), CB_ERR);
    EXPECT_EQ(plain.GetCurSel(), CB_ERR);
    EXPECT_EQ(ui.Text(2), "");
    EXPECT_EQ(plain.GetLBText(7, buffer), CB_ERR);
    // text still holds "Odd" from above, so this shows that a bad index empties it.
    plain.GetLBText(-1, text);
    EXPECT_EQ(text, "");
}

// The selection follows the item, not the position: "a" goes in at 0, and the selected "b" moves
// to 1.
TEST_F(ComboBoxTest, InsertingBeforeTheSelectionKeepsTheSelectedItem) {
    sorted.AddString("b");
    sorted.SetCurSel(0);
    sorted.AddString("a");
    EXPECT_EQ(sorted.GetCurSel(), 1);
    // DeleteString returns the number of items left, here 1. Deleting the selected item leaves no
    // selection rather than passing it to a neighbour.
    EXPECT_EQ(sorted.DeleteString(1), 1);
    EXPECT_EQ(sorted.GetCurSel(), CB_ERR);
    sorted.ResetContent();
    EXPECT_EQ(sorted.GetCount(), 0);
}

}  // namespace
