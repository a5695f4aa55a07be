#pragma once
// The base of every class with a message map: finds a message's handler in the maps of
// the object's class and its bases, and runs it.
#include "platform/base/object.h"
#include "platform/ui/message_map.h"

class CCmdTarget : public CObject {
  public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    // Runs the handler of the message from this object's map. FALSE when no entry
    // matches; `result` then is untouched.
    BOOL DispatchToMessageMap(const posbench::ui::Message& message, LRESULT* result);

    // The hourglass while a long handler runs.
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

    static const posbench::ui::MessageMap* GetThisMessageMap();
    virtual const posbench::ui::MessageMap* GetMessageMap() const { return GetThisMessageMap(); }
};
