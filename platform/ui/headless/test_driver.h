#pragma once
// Drives dialogs in tests without a display. The driver installs the headless backend
// and records, in order, every message box, sound, program start, modal dialog and
// immediate repaint. Message boxes and modal dialogs are answered from a script; one
// that the script does not expect fails the test. Misuse (clicking a disabled button,
// an unknown control id) fails the test too.
//
//   HeadlessDriver ui;            // before the dialog, so it outlives it
//   CScaleDlg dlg;
//   ui.Open(dlg);                 // template, OnInitDialog
//   ui.ExpectMessageBox("Configure Port");
//   ui.Click(1015);
//   EXPECT_EQ(ui.MessageBoxes()[0].text, "You must configure the port before opening");
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/launch/launch.h"
#include "platform/sound/sound.h"
#include "platform/ui/control_colors.h"
#include "platform/ui/dialog.h"
#include "platform/ui/headless/headless_backend.h"
#include "platform/ui/message_box.h"

namespace posbench::ui::testing {

struct MessageBoxRecord {
    HWND owner = nullptr;
    UINT ownerTemplate = 0;  // template id of the owning dialog, 0 for no owner
    std::string text;
    std::string caption;
    UINT type = MB_OK;
    int answer = IDOK;
};

struct SoundRecord {
    std::string name;
    DWORD flags = 0;  // SND_SYNC is recorded, never waited for
};

struct DialogRecord {
    UINT templateId = 0;
    std::string caption;
    std::vector<std::pair<int, std::string>> controls;  // id and text, template order
    INT_PTR result = 0;
};

struct UpdateRecord {
    int id = 0;  // 0 for the dialog itself
    std::string text;
    ControlColours colours;  // for a control
};

class HeadlessDriver {
  public:
    HeadlessDriver();
    ~HeadlessDriver();
    HeadlessDriver(const HeadlessDriver&) = delete;
    HeadlessDriver& operator=(const HeadlessDriver&) = delete;

    // Builds the dialog from its template and runs OnInitDialog, without a modal loop.
    void Open(CDialog& dialog);
    // Destroys the window of the dialog opened with Open.
    void Close();

    // Script. Boxes and dialogs are answered in the order expected.
    void ExpectMessageBox(const std::string& caption, int answer = IDOK);
    // From now on every box without an expectation is answered with OK.
    void AcceptAllMessageBoxes(bool accept = true) { m_acceptAll = accept; }
    // A modal dialog: recorded when it opens; `whileOpen` may drive it (the driver
    // works on the innermost dialog); it is then ended with `result` if still running.
    void ExpectDialog(UINT templateId, int result = IDOK, std::function<void()> whileOpen = {});

    // The operator's actions on the innermost dialog.
    void Click(int id);
    void SelectItem(int id, int index);  // then CBN_SELCHANGE
    void SelectItem(int id, const std::string& text);
    void Type(int id, const std::string& text);  // then EN_CHANGE or CBN_EDITCHANGE
    void SetFocus(int id);
    void PressEnter();
    void PressEscape();
    void CloseBox();  // the caption's close box: SC_CLOSE
    void SysCommand(UINT id, LPARAM lParam = 0);
    void Paint();
    HCURSOR QueryDragIcon();
    void SetClientSize(int width, int height);
    // Sends a notification without checking that an operator could cause it.
    void Notify(int id, UINT code);

    // State of the innermost dialog and its controls.
    HWND Dialog() const;
    HWND Control(int id) const;  // fails the test for an unknown id
    std::string Caption() const;
    std::string Text(int id) const;
    bool Enabled(int id) const;
    bool Visible(int id) const;
    std::vector<std::string> Items(int id) const;
    int Selection(int id) const;
    int Focus() const;                     // id of the control with the focus, 0 for none
    ControlColours Colours(int id) const;  // asks the dialog's OnCtlColor
    std::vector<MenuItem> SystemMenu() const;
    HICON BigIcon() const;
    HICON SmallIcon() const;
    bool Iconic() const;
    std::vector<PaintOp> PaintRecord() const;         // what the last paint handler drew
    std::vector<int> EnabledVisibleControls() const;  // ids, template order
    bool Ended() const;
    INT_PTR Result() const;
    headless::HeadlessBackend& Headless() { return m_backend; }

    // The record.
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return m_boxes; }
    const std::vector<SoundRecord>& Sounds() const { return m_sounds; }
    const std::vector<launch::LaunchRequest>& Launches() const { return m_launches; }
    const std::vector<DialogRecord>& Dialogs() const { return m_dialogs; }
    const std::vector<UpdateRecord>& Updates() const { return m_updates; }
    // Every event in order, one line each:
    //   box owner=102 caption="Port Open Error" text="A Port...\nExit..." type=0x40
    //   sound nocomm.wav sync
    //   launch open c:\pos\drovak.exe 1 dir=c:\pos show=0
    //   dialog 100 caption="About Valmora" result=1
    //   update 1000 text="COLLECTING DATA" bk=0x0000ff fg=0xffffff brush=0x0000ff
    const std::vector<std::string>& Transcript() const { return m_transcript; }
    void ClearRecord();

  private:
    struct Sinks;
    struct DialogExpectation {
        UINT templateId;
        int result;
        std::function<void()> whileOpen;
    };
    struct BoxExpectation {
        std::string caption;
        int answer;
    };

    int PresentBox(const MessageBoxRequest& request);
    void RunModal(HWND dialog);
    void RecordUpdate(HWND window);
    HWND Usable(int id, const char* action) const;

    headless::HeadlessBackend m_backend;
    std::unique_ptr<Sinks> m_sinks;
    // In place while the driver lives; they restore what was there in reverse order.
    ScopedBackend m_installedBackend;
    ScopedMessageBoxPresenter m_installedPresenter;
    std::shared_ptr<void> m_installedSound;
    std::shared_ptr<void> m_installedLauncher;
    CDialog* m_opened = nullptr;
    bool m_acceptAll = false;
    std::deque<BoxExpectation> m_expectedBoxes;
    std::deque<DialogExpectation> m_expectedDialogs;
    std::vector<MessageBoxRecord> m_boxes;
    std::vector<SoundRecord> m_sounds;
    std::vector<launch::LaunchRequest> m_launches;
    std::vector<DialogRecord> m_dialogs;
    std::vector<UpdateRecord> m_updates;
    std::vector<std::string> m_transcript;
};

// Text with control characters written as C escapes, for messages and transcripts.
std::string Escaped(const std::string& text);

}  // namespace posbench::ui::testing
