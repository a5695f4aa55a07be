#pragma once
// CComboBox: a list of texts with a selection and, for a drop-down combo, an edit
// field. A sorted combo keeps its items in text order without regard to case; an
// unsorted one in the order they were added. Choosing an item reaches the dialog as
// CBN_SELCHANGE; typing into the edit field as CBN_EDITCHANGE and changes no selection.
#include <string>

#include "platform/ui/wnd.h"

class CComboBox : public CWnd {
  public:
    int AddString(const char* text);  // the item's index, or CB_ERR
    int InsertString(int index, const char* text);
    int DeleteString(int index);  // the number of items left, or CB_ERR
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;                         // CB_ERR (-1) when none
    int SetCurSel(int index);                      // -1 clears; CB_ERR when out of range
    int GetLBText(int index, char* buffer) const;  // the length, or CB_ERR
    void GetLBText(int index, std::string& text) const;
    int GetLBTextLen(int index) const;
};

namespace posbench::ui {
// Where a sorted combo box puts a new item: after every item that does not compare
// greater without regard to case.
int SortedInsertIndex(const std::vector<std::string>& items, const std::string& text);
}  // namespace posbench::ui
