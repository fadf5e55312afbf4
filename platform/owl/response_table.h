// Response tables: plain tables from a message, a command id, a child's id or
// a notification code to a member function, searched from the object's own
// class up through its bases.
//
//   class TMyWindow : public TWindow {
//       void CMFileNew(RTMessage);
//       void WMSize(RTMessage);
//       DECLARE_RESPONSE_TABLE(TMyWindow);
//   };
//   DEFINE_RESPONSE_TABLE(TMyWindow, TWindow)
//       EV_COMMAND(CM_FILENEW, TMyWindow::CMFileNew),
//       EV_MESSAGE(WM_SIZE, TMyWindow::WMSize),
//   END_RESPONSE_TABLE(TMyWindow, TWindow);
//
// EV_CHILD_NOTIFY(id, Member): a WM_COMMAND from the child control `id`, at
// its parent. EV_NOTIFY(code, Member): the same WM_COMMAND at the control's
// own object, by notification code.
#pragma once

#include <cstddef>

#include "platform/owl/message.h"

class TWindowsObject;

namespace ts::owl {

enum class ResponseKind { Message, Command, ChildNotify, Notify };

using Handler = void (TWindowsObject::*)(TMessage&);

struct ResponseEntry {
    ResponseKind kind;
    WORD id;
    Handler handler;
};

struct ResponseTable {
    const ResponseTable* base;
    const ResponseEntry* entries;
    std::size_t count;
};

// The handler for (kind, id) in the table or its bases, or null.
Handler FindResponse(const ResponseTable* table, ResponseKind kind, WORD id);

template <typename T>
Handler AsHandler(void (T::*member)(TMessage&))
{
    return static_cast<Handler>(member);
}

} // namespace ts::owl

#define DECLARE_RESPONSE_TABLE(cls)                                          \
public:                                                                      \
    static const ts::owl::ResponseTable kResponseTable;                      \
    const ts::owl::ResponseTable* Responses() const override { return &kResponseTable; }

#define DEFINE_RESPONSE_TABLE(cls, base) \
    static const ts::owl::ResponseEntry cls##_responseEntries[] = {
#define END_RESPONSE_TABLE(cls, base)                                                           \
    }                                                                                           \
    ;                                                                                           \
    const ts::owl::ResponseTable cls::kResponseTable{&base::kResponseTable, cls##_responseEntries, \
                                                    sizeof(cls##_responseEntries) / sizeof(cls##_responseEntries[0])}

#define EV_MESSAGE(msg, member) {ts::owl::ResponseKind::Message, msg, ts::owl::AsHandler(&member)}
#define EV_COMMAND(id, member) {ts::owl::ResponseKind::Command, id, ts::owl::AsHandler(&member)}
#define EV_CHILD_NOTIFY(id, member) {ts::owl::ResponseKind::ChildNotify, id, ts::owl::AsHandler(&member)}
#define EV_NOTIFY(code, member) {ts::owl::ResponseKind::Notify, code, ts::owl::AsHandler(&member)}
