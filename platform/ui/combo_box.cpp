#include "platform/ui/combo_box.h"

#include <strings.h>

int CComboBox::AddString(const char* text) {
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::InsertString(int index, const char* text) {
    return static_cast<int>(
        SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(int index) {
    return static_cast<int>(SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index)));
}

void CComboBox::ResetContent() {
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::GetCount() const {
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCOUNT));
}

int CComboBox::GetCurSel() const {
    if (m_hWnd == nullptr) return CB_ERR;
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(CB_GETCURSEL));
}

int CComboBox::SetCurSel(int index) {
    if (m_hWnd == nullptr) return CB_ERR;
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index)));
}

int CComboBox::GetLBTextLen(int index) const {
    if (m_hWnd == nullptr) return CB_ERR;
    return static_cast<int>(
        const_cast<CComboBox*>(this)->SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
}

int CComboBox::GetLBText(int index, char* buffer) const {
    if (m_hWnd == nullptr) return CB_ERR;
    return static_cast<int>(const_cast<CComboBox*>(this)->SendMessage(
        CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int index, std::string& text) const {
    text.clear();
    int length = GetLBTextLen(index);
    if (length < 0) return;
    text.resize(static_cast<size_t>(length) + 1);
    GetLBText(index, text.data());
    text.resize(static_cast<size_t>(length));
}

namespace posbench::ui {

int SortedInsertIndex(const std::vector<std::string>& items, const std::string& text) {
    int at = 0;
    for (const std::string& item : items) {
        if (strcasecmp(item.c_str(), text.c_str()) > 0) break;
        ++at;
    }
    return at;
}

}  // namespace posbench::ui
