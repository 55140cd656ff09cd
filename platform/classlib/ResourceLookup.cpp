/*
 * Searches the resource table linearly by identifier; the first match wins, and results refer to
 * the table's own entries, not copies.
 */
#include "platform/classlib/ResourceLookup.h"

const DialogTemplate* AfxFindDialogTemplate(int id)
{
    for (const DialogTemplate& dialog : AfxGetResourceTable().dialogs) {
        if (dialog.id == id)
            return &dialog;
    }
    return nullptr;
}

const IconGroup* AfxFindIconGroup(int id)
{
    for (const IconGroup& group : AfxGetResourceTable().icons) {
        if (group.id == id)
            return &group;
    }
    return nullptr;
}

std::span<const Accelerator> AfxFindAccelerators(int id)
{
    for (const AcceleratorTable& table : AfxGetResourceTable().accelerators) {
        if (table.id == id)
            return table.entries;
    }
    // A table found without entries gives the same empty span.
    return {};
}
