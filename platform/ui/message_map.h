#pragma once
// Message maps: each class lists which window messages and control notifications go
// to which of its member functions; a message not in a class's map is looked up in
// its base class's map, and then gets the window's default processing.
//
//   BEGIN_MESSAGE_MAP(CScaleDlg, CDialog)
//       ON_WM_SYSCOMMAND()
//       ON_BN_CLICKED(1005, OnGetWeight)
//       ON_CBN_SELCHANGE(1008, OnSelchangePort)
//   END_MESSAGE_MAP()
//
// The class declares DECLARE_MESSAGE_MAP() in its body. Handlers are ordinary member
// functions with the signatures given by each ON_ macro below; they may be private.
//
// This header holds the tables and the macros that fill them; CCmdTarget, which looks a
// message up in them, is in cmd_target.h. The macros name CWnd and CDC, which the file
// that expands them includes.
#include "platform/ui/ui_types.h"

class CCmdTarget;

namespace posbench::ui {

struct Message {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

}  // namespace posbench::ui

namespace posbench::ui {

using MessageThunk = LRESULT (*)(CCmdTarget* target, const Message& message);

// One binding. WM_COMMAND entries match a notification code and a control id; other
// entries match the message numbers firstMessage..lastMessage.
struct MessageMapEntry {
    UINT firstMessage = 0;
    UINT lastMessage = 0;
    UINT code = 0;
    UINT id = 0;
    MessageThunk thunk = nullptr;
};

struct MessageMap {
    const MessageMap* (*base)() = nullptr;
    const MessageMapEntry* entries = nullptr;
};

// The entry of `map` (or of a base class's map) for the message, or null.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, const Message& message);

}  // namespace posbench::ui

#define DECLARE_MESSAGE_MAP()                                          \
  public:                                                              \
    static const ::posbench::ui::MessageMap* GetThisMessageMap();      \
    const ::posbench::ui::MessageMap* GetMessageMap() const override { \
        return GetThisMessageMap();                                    \
    }                                                                  \
                                                                       \
  protected:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                        \
    const ::posbench::ui::MessageMap* theClass::GetThisMessageMap() { \
        using ThisClass [[maybe_unused]] = theClass;                  \
        using TheBaseClass = baseClass;                               \
        static const ::posbench::ui::MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                                      \
    { 0, 0, 0, 0, nullptr }                                                                    \
    }                                                                                          \
    ;                                                                                          \
    static const ::posbench::ui::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                               \
    }

#define POSBENCH_THIS(target) static_cast<ThisClass*>(target)

// void memberFxn()
#define ON_COMMAND(id, memberFxn)                                   \
    {WM_COMMAND, WM_COMMAND, 0, static_cast<UINT>(id),              \
     [](CCmdTarget* t, const ::posbench::ui::Message&) -> LRESULT { \
         POSBENCH_THIS(t)->memberFxn();                             \
         return 0;                                                  \
     }},
#define ON_CONTROL(code, id, memberFxn)                                      \
    {WM_COMMAND, WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), \
     [](CCmdTarget* t, const ::posbench::ui::Message&) -> LRESULT {          \
         POSBENCH_THIS(t)->memberFxn();                                      \
         return 0;                                                           \
     }},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)

// void OnSysCommand(UINT nID, LPARAM lParam)
#define ON_WM_SYSCOMMAND()                                                      \
    {WM_SYSCOMMAND, WM_SYSCOMMAND, 0, 0,                                        \
     [](CCmdTarget* t, const ::posbench::ui::Message& m) -> LRESULT {           \
         POSBENCH_THIS(t)->OnSysCommand(static_cast<UINT>(m.wParam), m.lParam); \
         return 0;                                                              \
     }},
// void OnPaint()
#define ON_WM_PAINT()                                                                         \
    {WM_PAINT, WM_PAINT, 0, 0, [](CCmdTarget* t, const ::posbench::ui::Message&) -> LRESULT { \
         POSBENCH_THIS(t)->OnPaint();                                                         \
         return 0;                                                                            \
     }},
// HCURSOR OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                   \
    {WM_QUERYDRAGICON, WM_QUERYDRAGICON, 0, 0,                                  \
     [](CCmdTarget* t, const ::posbench::ui::Message&) -> LRESULT {             \
         return reinterpret_cast<LRESULT>(POSBENCH_THIS(t)->OnQueryDragIcon()); \
     }},
// HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor), for every kind of colour
// request (nCtlColor is CTLCOLOR_EDIT, CTLCOLOR_STATIC, ...).
#define ON_WM_CTLCOLOR()                                                                          \
    {WM_CTLCOLORMSGBOX, WM_CTLCOLORSTATIC, 0, 0,                                                  \
     [](CCmdTarget* t, const ::posbench::ui::Message& m) -> LRESULT {                             \
         return reinterpret_cast<LRESULT>(POSBENCH_THIS(t)->OnCtlColor(                           \
             CDC::FromHandle(reinterpret_cast<HDC>(m.wParam)),                                    \
             CWnd::FromHandle(reinterpret_cast<HWND>(m.lParam)), m.message - WM_CTLCOLORMSGBOX)); \
     }},
