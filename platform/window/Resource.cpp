/*
 * Casts icon handles to their groups and back, and picks the image of a group that suits a
 * requested size.
 */
#include "platform/window/Resource.h"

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
        // An image must fit in both directions; the largest area wins, the first one on a tie.
        // With 16x16 and 32x32 images, a 24x24 request gives 16x16, and so does 8x8 through the
        // fallback.
        if (image.width <= width && image.height <= height
            && (best == nullptr || image.width * image.height > best->width * best->height))
            best = &image;
    }
    return best != nullptr ? best : smallest;
}
