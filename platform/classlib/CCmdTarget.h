#pragma once
// CCmdTarget: the base of every object with a message map.
//
// A message map is a static table binding commands (control identifier and
// notification) and the paint and drag-icon messages to member functions
// that take and return nothing (the drag icon's returns the icon). Maps chain
// to the base class's map; the first entry that matches wins.
//
//   const MessageMap* CEditorDlg::GetMessageMap() const
//   {
//       static const MessageMapEntry entries[] = {
//           ON_WM_PAINT(&CEditorDlg::OnPaint),
//           ON_BN_CLICKED(IDC_LOAD, &CEditorDlg::OnLoad),
//       };
//       static const MessageMap map = {CDialog::GetThisMessageMap(), entries};
//       return &map;
//   }

#include "platform/base/WinTypes.h"

#include <cstdint>
#include <span>

class CCmdTarget;

using AFX_PMSG = void (CCmdTarget::*)();
using AFX_PMSG_ICON = HCURSOR (CCmdTarget::*)();

enum class MessageKind : std::uint8_t { Command, Paint, QueryDragIcon };

struct MessageMapEntry {
    MessageKind kind;
    UINT id;            // command identifier (Command only)
    UINT notification;  // BN_CLICKED for buttons and plain commands
    AFX_PMSG handler;
    AFX_PMSG_ICON iconHandler;
};

struct MessageMap {
    const MessageMap* base;
    std::span<const MessageMapEntry> entries;
};

// Table entries, named after the class library's map macros.
template <class T>
inline MessageMapEntry ON_BN_CLICKED(UINT id, void (T::*handler)())
{
    return {MessageKind::Command, id, BN_CLICKED, static_cast<AFX_PMSG>(handler), nullptr};
}

template <class T>
inline MessageMapEntry ON_COMMAND(UINT id, void (T::*handler)())
{
    return ON_BN_CLICKED(id, handler);
}

template <class T>
inline MessageMapEntry ON_WM_PAINT(void (T::*handler)())
{
    return {MessageKind::Paint, 0, 0, static_cast<AFX_PMSG>(handler), nullptr};
}

template <class T>
inline MessageMapEntry ON_WM_QUERYDRAGICON(HCURSOR (T::*handler)())
{
    return {MessageKind::QueryDragIcon, 0, 0, nullptr, static_cast<AFX_PMSG_ICON>(handler)};
}

class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    virtual const MessageMap* GetMessageMap() const;
    static const MessageMap* GetThisMessageMap();

    // Runs the handler bound to command id with that notification; FALSE when
    // no map entry matches.
    virtual BOOL OnCmdMsg(UINT id, UINT notification);

protected:
    // The first entry of this object's map chain for kind (and id), or null.
    const MessageMapEntry* findEntry(MessageKind kind, UINT id, UINT notification) const;
};
