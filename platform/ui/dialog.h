#pragma once
// CDialog: a modal dialog built from a dialog template of the program's resources.
#include <memory>

#include "platform/ui/window_node.h"
#include "platform/ui/wnd.h"

class CDataExchange;

class CDialog : public CWnd {
  public:
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // Builds the window from the template, runs OnInitDialog, shows it and runs until
    // EndDialog; returns the value given to EndDialog, or -1 when the window could
    // not be created (no template, no backend).
    virtual INT_PTR DoModal();
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* dx);
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    UINT GetTemplateId() const { return m_templateId; }

    // Builds the window without running it: the first half of DoModal, for backends
    // and tests that drive the dialog themselves. FALSE when there is no template.
    BOOL CreateFromTemplate();
    // Destroys the window; the object stays and can run again.
    void DestroyWindow();

    DECLARE_MESSAGE_MAP()

  protected:
    UINT m_templateId;
    CWnd* m_pParentWnd;

  private:
    std::unique_ptr<HWND__> m_window;
};
