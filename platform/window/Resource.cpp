#include "platform/window/Resource.h"

#include <algorithm>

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
    return {};
}

HICON AfxIconHandle(const IconGroup* group)
{
    // The table is immutable; the handle only names the group.
    return reinterpret_cast<HICON>(const_cast<IconGroup*>(group));
}

const IconGroup* AfxIconGroup(HICON icon)
{
    return reinterpret_cast<const IconGroup*>(icon);
}

const IconImage* AfxIconImage(HICON icon, int width, int height)
{
    const IconGroup* group = AfxIconGroup(icon);
    if (group == nullptr || group->images.empty())
        return nullptr;
    const IconImage* best = nullptr;
    const IconImage* smallest = &group->images.front();
    for (const IconImage& image : group->images) {
        if (image.width * image.height < smallest->width * smallest->height)
            smallest = &image;
        if (image.width <= width && image.height <= height
            && (best == nullptr || image.width * image.height > best->width * best->height))
            best = &image;
    }
    return best != nullptr ? best : smallest;
}
