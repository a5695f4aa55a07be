/*
 * Plays the operator for dialogs in tests: actions become window messages, parent notifications or
 * direct state changes, and what the program does in return is recorded. Message boxes, sounds and
 * program starts arrive through one Sinks object; modal loops, repaints and faults arrive through
 * the backend hooks. All but the faults, which fail the test, go into a list of their kind and
 * into the shared transcript. Expectations are queued and taken from the front, so they must be
 * set before the action that triggers them. Actions and queries aim at the innermost open dialog.
 */
#include "platform/ui/headless/test_driver.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "platform/ui/headless/sink_hooks.h"
#include "platform/ui/wnd.h"

namespace posbench::ui::testing {

namespace {

// Six digits at least, zero-padded. A COLORREF keeps red in its low byte, so pure red reads
// 0x0000ff.
std::string Hex(COLORREF c) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%06x", static_cast<unsigned>(c));
    return buffer;
}

std::string Quoted(const std::string& text) {
    return "\"" + Escaped(text) + "\"";
}

// The last listed dialog is the innermost one. With none listed, the window of the dialog given to
// Open is used, which may itself be null.
HWND Innermost(CDialog* opened) {
    const auto& open = OpenDialogs();
    if (!open.empty()) return open.back();
    return opened != nullptr ? opened->m_hWnd : nullptr;
}

}  // namespace

std::string Escaped(const std::string& text) {
    std::string out;
    // Bytes are taken as unsigned so that those from 0x80 up do not turn negative and pass the c <
    // 0x20 test; they are copied unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            default:
                // Other control characters become two hex digits: byte 0x01 gives \x01.
                if (c < 0x20 || c == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// One object serves all three interfaces, so boxes, sounds and program starts share the driver's
// transcript and keep their relative order.
struct HeadlessDriver::Sinks : MessageBoxPresenter, sound::SoundSink, launch::ProgramLauncher {
    explicit Sinks(HeadlessDriver& d) : driver(d) {}
    int Present(const MessageBoxRequest& request) override { return driver.PresentBox(request); }
    BOOL Play(const std::string& name, DWORD flags) override {
        driver.m_sounds.push_back({name, flags});
        driver.m_transcript.push_back("sound " + name + " " +
                                      (flags == SND_SYNC    ? std::string("sync")
                                       : flags == SND_ASYNC ? std::string("async")
                                                            : "flags=" + Hex(flags)));
        return TRUE;
    }
    HINSTANCE Launch(const launch::LaunchRequest& request) override {
        driver.m_launches.push_back(request);
        driver.m_transcript.push_back("launch " + request.operation + " " + request.file + " " +
                                      request.parameters + " dir=" + request.directory +
                                      " show=" + std::to_string(request.showCommand));
        // By the ShellExecute convention a value above 32 means success, so the program carries on
        // as if the start had worked.
        return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(42));
    }

    HeadlessDriver& driver;
};

// The sinks must exist before they are installed. The members' declaration order ensures that, and
// also that the installed scopes are undone before the sinks and the backend are destroyed.
HeadlessDriver::HeadlessDriver()
    : m_sinks(std::make_unique<Sinks>(*this)),
      m_installedBackend(m_backend),
      m_installedPresenter(*m_sinks),
      m_installedSound(InstallSoundSink(*m_sinks)),
      m_installedLauncher(InstallProgramLauncher(*m_sinks)) {
    m_backend.onModal = [this](HWND dialog) { RunModal(dialog); };
    m_backend.onUpdate = [this](HWND window) { RecordUpdate(window); };
    m_backend.onFault = [](const std::string& what) { ADD_FAILURE() << what; };
}

// The body runs before any member is destroyed, so boxes raised while dialogs close still reach
// the script. Leftover expectations are therefore reported last.
HeadlessDriver::~HeadlessDriver() {
    // A dialog still open when the test ends: close its window while the backend is
    // still ours. Its object is alive exactly while its window is listed.
    std::vector<HWND> open = OpenDialogs();
    // Works on a copy of the list and from the back, so nested dialogs go before the ones that
    // opened them.
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->dialog != nullptr) (*it)->dialog->DestroyWindow();
    for (const BoxExpectation& b : m_expectedBoxes)
        ADD_FAILURE() << "expected message box \"" << Escaped(b.caption) << "\" never came";
    for (const DialogExpectation& d : m_expectedDialogs)
        ADD_FAILURE() << "expected dialog " << d.templateId << " never opened";
}

void HeadlessDriver::Open(CDialog& dialog) {
    m_opened = &dialog;
    if (!dialog.CreateFromTemplate())
        ADD_FAILURE() << "dialog " << dialog.GetTemplateId()
                      << " could not be created (is its template registered?)";
}

// Acts on the dialog given to Open, not on the innermost one. A second call does nothing.
void HeadlessDriver::Close() {
    if (m_opened != nullptr) m_opened->DestroyWindow();
    m_opened = nullptr;
}

void HeadlessDriver::ExpectMessageBox(const std::string& caption, int answer) {
    m_expectedBoxes.push_back({caption, answer});
}

void HeadlessDriver::ExpectDialog(UINT templateId, int result, std::function<void()> whileOpen) {
    m_expectedDialogs.push_back({templateId, result, std::move(whileOpen)});
}

// Takes the next expectation, whatever its caption: a mismatch fails the test, but the entry is
// used up and its answer still returned, so the program can go on. AcceptAllMessageBoxes matters
// only once the queue is empty.
int HeadlessDriver::PresentBox(const MessageBoxRequest& request) {
    MessageBoxRecord record;
    record.owner = request.owner;
    record.ownerTemplate = request.owner != nullptr ? request.owner->TopLevel()->templateId : 0;
    record.text = request.text;
    record.caption = request.caption;
    record.type = request.type;
    if (!m_expectedBoxes.empty()) {
        BoxExpectation expected = m_expectedBoxes.front();
        m_expectedBoxes.pop_front();
        EXPECT_EQ(expected.caption, request.caption)
            << "message box with text \"" << Escaped(request.text) << "\"";
        record.answer = expected.answer;
    } else {
        if (!m_acceptAll)
            ADD_FAILURE() << "unexpected message box: caption \"" << Escaped(request.caption)
                          << "\", text \"" << Escaped(request.text) << "\"";
        record.answer = IDOK;
    }
    m_boxes.push_back(record);
    char type[16];
    std::snprintf(type, sizeof type, "0x%x", request.type);
    m_transcript.push_back(
        "box owner=" + (request.owner ? std::to_string(record.ownerTemplate) : "none") +
        " caption=" + Quoted(request.caption) + " text=" + Quoted(request.text) + " type=" + type);
    return record.answer;
}

// Stands in for the modal loop and must leave the dialog ended. Caption and control texts are
// copied before anything drives the dialog, so the record shows it as it opened. Unlike message
// boxes, an unexpected dialog fails the test even when all boxes are accepted; it is then
// cancelled.
void HeadlessDriver::RunModal(HWND dialog) {
    DialogRecord record;
    record.templateId = dialog->templateId;
    record.caption = dialog->text;
    for (const auto& child : dialog->children) record.controls.emplace_back(child->id, child->text);
    // An index, not a reference: dialogs opened while this one runs append to the same vectors and
    // may move their elements.
    size_t index = m_dialogs.size();
    m_dialogs.push_back(record);
    m_transcript.push_back("dialog " + std::to_string(dialog->templateId) +
                           " caption=" + Quoted(dialog->text));
    size_t line = m_transcript.size() - 1;

    if (m_expectedDialogs.empty()) {
        ADD_FAILURE() << "unexpected modal dialog " << dialog->templateId << " \""
                      << Escaped(dialog->text) << "\"";
        dialog->dialog->EndDialog(IDCANCEL);
    } else {
        DialogExpectation expected = std::move(m_expectedDialogs.front());
        // Removed before whileOpen runs, so that a dialog opened inside it meets the next
        // expectation and not this one again.
        m_expectedDialogs.pop_front();
        EXPECT_EQ(expected.templateId, dialog->templateId) << "modal dialog opened";
        if (expected.whileOpen) expected.whileOpen();
        if (!dialog->ended) dialog->dialog->EndDialog(expected.result);
    }
    // Read from the dialog, since whileOpen may have ended it with a result other than the
    // expected one. The transcript line written at opening is completed here, so the events from
    // inside the dialog follow it.
    m_dialogs[index].result = dialog->result;
    m_transcript[line] += " result=" + std::to_string(dialog->result);
}

// Colours are asked for at the moment of the repaint, so a later change does not alter the record.
// They are queried for controls only; a dialog's line ends after its text.
void HeadlessDriver::RecordUpdate(HWND window) {
    UpdateRecord record;
    record.id = window->isDialog ? 0 : window->id;
    record.text = window->text;
    std::string line = "update " + std::to_string(record.id) + " text=" + Quoted(record.text);
    if (!window->isDialog) {
        record.colours = QueryControlColours(window);
        line += " bk=" + Hex(record.colours.background) + " fg=" + Hex(record.colours.text) +
                " brush=" + (record.colours.brushValid ? Hex(record.colours.brushColour) : "none");
    }
    m_updates.push_back(record);
    m_transcript.push_back(line);
}

// Empties the record only. Pending expectations and the accept-all setting stay in force.
void HeadlessDriver::ClearRecord() {
    m_boxes.clear();
    m_sounds.clear();
    m_launches.clear();
    m_dialogs.clear();
    m_updates.clear();
    m_transcript.clear();
}

// Fails the test when nothing is open. Ended and Result call Innermost directly instead, since
// asking them after the dialog has gone is legitimate.
HWND HeadlessDriver::Dialog() const {
    HWND dialog = Innermost(m_opened);
    if (dialog == nullptr) ADD_FAILURE() << "no dialog is open";
    return dialog;
}

HWND HeadlessDriver::Control(int id) const {
    HWND dialog = Dialog();
    if (dialog == nullptr) return nullptr;
    HWND control = dialog->Child(id);
    if (control == nullptr)
        ADD_FAILURE() << "dialog " << dialog->templateId << " has no control " << id;
    return control;
}

// The gate for operator actions: returns the control only if it is visible and both it and its
// dialog are enabled. `action` is worded into the failure, as in "cannot click control 1015: it is
// disabled". Hidden is tested first, so a control both hidden and disabled is reported as hidden.
HWND HeadlessDriver::Usable(int id, const char* action) const {
    HWND control = Control(id);
    if (control == nullptr) return nullptr;
    if (!control->visible) {
        ADD_FAILURE() << "cannot " << action << " control " << id << ": it is hidden";
        return nullptr;
    }
    if (!control->enabled || !control->parent->enabled) {
        ADD_FAILURE() << "cannot " << action << " control " << id << ": it is disabled";
        return nullptr;
    }
    return control;
}

void HeadlessDriver::Click(int id) {
    HWND control = Usable(id, "click");
    if (control == nullptr) return;
    if (control->kind != ControlKind::PushButton) {
        ADD_FAILURE() << "control " << id << " is not a button";
        return;
    }
    // Focus moves before the notification, so the click handler already finds it on the button.
    control->parent->focus = control;
    NotifyParent(control, BN_CLICKED);
}

void HeadlessDriver::SelectItem(int id, int index) {
    HWND control = Usable(id, "select in");
    if (control == nullptr) return;
    if (control->kind != ControlKind::ComboBox) {
        ADD_FAILURE() << "control " << id << " is not a combo box";
        return;
    }
    if (index < 0 || index >= static_cast<int>(control->items.size())) {
        ADD_FAILURE() << "combo box " << id << " has no item " << index;
        return;
    }
    // CB_SETCURSEL by itself raises no CBN_SELCHANGE, so the notification an operator's choice
    // would cause is sent separately.
    SendWindowMessage(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    NotifyParent(control, CBN_SELCHANGE);
}

// Picks the first item whose text matches exactly, case included; of duplicates the lowest index
// wins. Visibility and enabled state are checked by the index overload it calls.
void HeadlessDriver::SelectItem(int id, const std::string& text) {
    HWND control = Control(id);
    if (control == nullptr) return;
    for (size_t i = 0; i < control->items.size(); ++i) {
        if (control->items[i] == text) {
            SelectItem(id, static_cast<int>(i));
            return;
        }
    }
    ADD_FAILURE() << "combo box " << id << " has no item \"" << Escaped(text) << "\"";
}

// Replaces the whole text at once and notifies once, not for each character. An edit box must not
// be read-only, and a combo box needs the DropDown style.
void HeadlessDriver::Type(int id, const std::string& text) {
    HWND control = Usable(id, "type into");
    if (control == nullptr) return;
    bool edit = control->kind == ControlKind::Edit && !(control->styles & style::ReadOnly);
    bool combo = control->kind == ControlKind::ComboBox && (control->styles & style::DropDown);
    if (!edit && !combo) {
        ADD_FAILURE() << "control " << id << " has no edit field to type into";
        return;
    }
    control->parent->focus = control;
    SendWindowMessage(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    NotifyParent(control, edit ? EN_CHANGE : CBN_EDITCHANGE);
}

void HeadlessDriver::SetFocus(int id) {
    if (HWND control = Usable(id, "focus")) control->parent->focus = control;
}

void HeadlessDriver::PressEnter() {
    if (HWND dialog = Dialog()) SendEnterCommand(dialog);
}

void HeadlessDriver::PressEscape() {
    if (HWND dialog = Dialog()) SendCancelCommand(dialog);
}

void HeadlessDriver::CloseBox() {
    SysCommand(SC_CLOSE);
}

void HeadlessDriver::SysCommand(UINT id, LPARAM lParam) {
    if (HWND dialog = Dialog()) SendWindowMessage(dialog, WM_SYSCOMMAND, id, lParam);
}

void HeadlessDriver::Paint() {
    if (HWND dialog = Dialog()) SendWindowMessage(dialog, WM_PAINT, 0, 0);
}

HCURSOR HeadlessDriver::QueryDragIcon() {
    HWND dialog = Dialog();
    if (dialog == nullptr) return nullptr;
    return reinterpret_cast<HCURSOR>(SendWindowMessage(dialog, WM_QUERYDRAGICON, 0, 0));
}

// Changes the stored size only; no size message is sent to the dialog.
void HeadlessDriver::SetClientSize(int width, int height) {
    if (HWND dialog = Dialog()) {
        dialog->clientWidth = width;
        dialog->clientHeight = height;
    }
}

void HeadlessDriver::Notify(int id, UINT code) {
    if (HWND control = Control(id)) NotifyParent(control, code);
}

std::string HeadlessDriver::Caption() const {
    HWND dialog = Dialog();
    return dialog ? dialog->text : std::string();
}

std::string HeadlessDriver::Text(int id) const {
    HWND control = Control(id);
    return control ? control->text : std::string();
}

bool HeadlessDriver::Enabled(int id) const {
    HWND control = Control(id);
    return control && control->enabled;
}

bool HeadlessDriver::Visible(int id) const {
    HWND control = Control(id);
    return control && control->visible;
}

std::vector<std::string> HeadlessDriver::Items(int id) const {
    HWND control = Control(id);
    return control ? control->items : std::vector<std::string>();
}

// CB_ERR also comes back when the control is not found, but then the test has already failed.
int HeadlessDriver::Selection(int id) const {
    HWND control = Control(id);
    return control ? control->curSel : CB_ERR;
}

int HeadlessDriver::Focus() const {
    HWND dialog = Dialog();
    return dialog && dialog->focus ? dialog->focus->id : 0;
}

ControlColours HeadlessDriver::Colours(int id) const {
    HWND control = Control(id);
    return control ? QueryControlColours(control) : ControlColours{};
}

std::vector<MenuItem> HeadlessDriver::SystemMenu() const {
    HWND dialog = Dialog();
    if (dialog == nullptr || dialog->systemMenu == nullptr) return {};
    return dialog->systemMenu->items;
}

HICON HeadlessDriver::BigIcon() const {
    HWND dialog = Dialog();
    return dialog ? dialog->bigIcon : nullptr;
}

HICON HeadlessDriver::SmallIcon() const {
    HWND dialog = Dialog();
    return dialog ? dialog->smallIcon : nullptr;
}

bool HeadlessDriver::Iconic() const {
    HWND dialog = Dialog();
    return dialog && dialog->iconic;
}

std::vector<PaintOp> HeadlessDriver::PaintRecord() const {
    HWND dialog = Dialog();
    return dialog ? dialog->paintLog : std::vector<PaintOp>();
}

// Looks at each control's own flags only; unlike Usable, it does not ask whether the dialog itself
// is enabled.
std::vector<int> HeadlessDriver::EnabledVisibleControls() const {
    std::vector<int> ids;
    if (HWND dialog = Dialog())
        for (const auto& child : dialog->children)
            if (child->enabled && child->visible) ids.push_back(child->id);
    return ids;
}

// A dialog whose window is gone counts as ended; Result then gives 0, so read the result while the
// window still exists.
bool HeadlessDriver::Ended() const {
    HWND dialog = Innermost(m_opened);
    return dialog == nullptr || dialog->ended;
}

INT_PTR HeadlessDriver::Result() const {
    HWND dialog = Innermost(m_opened);
    return dialog ? dialog->result : 0;
}

}  // namespace posbench::ui::testing
