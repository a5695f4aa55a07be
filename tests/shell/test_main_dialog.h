/*
 * Supplies the dialog that the shell tests open: WithMainDialog adds the template to a copy of a
 * program's resources, and CTestMainDlg runs on it once those are registered. Cancelling is logged
 * in m_calls before the base class acts, so a test can tell which path closed the dialog.
 */
#pragma once
// A main dialog with nothing of its own but the shared behaviour, on a small
// template 102 added to a program's common resources.
#include <string>
#include <vector>

#include "platform/ui/framework.h"
#include "shell/main_dlg_base.h"
#include "shell/program_resources.h"
#include "shell/resource_ids.h"

class CTestMainDlg : public posbench::shell::CMainDlgBase {
  public:
    explicit CTestMainDlg(CWnd* parent = nullptr) : CMainDlgBase(IDD_MAIN_DIALOG, parent) {}
    std::vector<std::string> m_calls;
    using CMainDlgBase::m_hIcon;

  protected:
    void OnCancel() override {
        m_calls.push_back("OnCancel");
        CMainDlgBase::OnCancel();
    }
    DECLARE_MESSAGE_MAP()
};

// Being in a header that several test files include, the map needs inline to avoid duplicate
// definitions.
inline BEGIN_MESSAGE_MAP(CTestMainDlg, posbench::shell::CMainDlgBase) ON_WM_SYSCOMMAND()
    ON_WM_PAINT() ON_WM_QUERYDRAGICON() END_MESSAGE_MAP()

        inline posbench::ui::ResourceSet
    WithMainDialog(posbench::ui::ResourceSet r, unsigned styles) {
    posbench::ui::DialogTemplate d;
    d.id = IDD_MAIN_DIALOG;
    d.caption = r.programName;
    d.cx = 200;
    d.cy = 100;
    d.styles = styles;
    // EXIT is the sole control, so it has the focus and Enter presses it.
    d.controls = {posbench::ui::PushButton("EXIT", IDCANCEL, 140, 80, 50, 14)};
    r.dialogs.push_back(d);
    return r;
}

inline constexpr unsigned kMainStyles = posbench::ui::dialog_style::Caption |
                                        posbench::ui::dialog_style::SystemMenu |
                                        posbench::ui::dialog_style::ModalFrame;
