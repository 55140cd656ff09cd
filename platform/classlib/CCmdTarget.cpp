/*
 * Finds handlers by walking from the map GetMessageMap returns through each base; this class's
 * empty map, with its null base, ends the chain.
 */
#include "platform/classlib/CCmdTarget.h"

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static constexpr MessageMap map = {nullptr, {}};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry* CCmdTarget::findEntry(MessageKind kind, UINT id, UINT notification) const
{
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (const MessageMapEntry& entry : map->entries) {
            if (entry.kind != kind)
                continue;
            // Paint and drag-icon entries match on kind alone, since only commands are told apart
            // by identifier and notification.
            if (kind == MessageKind::Command && (entry.id != id || entry.notification != notification))
                continue;
            return &entry;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, UINT notification)
{
    const MessageMapEntry* entry = findEntry(MessageKind::Command, id, notification);
    if (entry == nullptr)
        return FALSE;
    (this->*(entry->handler))();
    return TRUE;
}
