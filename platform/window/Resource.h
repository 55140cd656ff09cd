#pragma once
// The shapes of the program's resources: dialog templates, icon groups and
// accelerator tables, all plain data. res/ provides the one table of them
// (AfxGetResourceTable), as an executable's linked-in resources would; the
// class library looks resources up in it (platform/classlib/ResourceLookup.h).

#include "platform/base/WinTypes.h"
#include "platform/window/Key.h"

#include <array>
#include <cstdint>
#include <span>

enum class ControlKind : std::uint8_t { Edit, Static, PushButton, CheckBox };

// Style bits of a control; only those the editor's template uses.
enum ControlStyle : unsigned {
    StyleNone = 0,
    StyleTabStop = 1u << 0,
    StyleBorder = 1u << 1,
    StyleAutoHScroll = 1u << 2,  // edit scrolls horizontally while typing
    StyleLeftText = 1u << 3,     // check box with its text left of the box
    StyleAutoCheck = 1u << 4,    // check box toggles itself when pressed
    StyleLeftAlign = 1u << 5,    // static text aligned left
    StyleDisabled = 1u << 6,
};

// Style bits of a dialog.
enum DialogStyle : unsigned {
    DialogPopup = 1u << 0,
    DialogCaption = 1u << 1,
    DialogSysMenu = 1u << 2,
    DialogModalFrame = 1u << 3,
    DialogMinimizeBox = 1u << 4,
    DialogMaximizeBox = 1u << 5,
};

// Positions and sizes in dialog units.
struct ControlTemplate {
    ControlKind kind;
    int id;  // -1 for a static text without identifier
    const char* text;
    int x, y, cx, cy;
    unsigned style;
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontName;
    int fontPointSize;
    WORD language;  // e.g. 0x0407 German (Germany)
    int x, y, cx, cy;
    unsigned style;
    std::span<const ControlTemplate> controls;  // in template (tab) order
};

// One image of an icon group: rows of hexadecimal digits, one digit a pixel,
// indexing a 16-colour palette of 0xAARRGGBB values (alpha 0 is transparent).
struct IconImage {
    int width;
    int height;
    std::array<std::uint32_t, 16> palette;
    std::span<const char* const> rows;
};

struct IconGroup {
    int id;
    std::span<const IconImage> images;
};

struct Accelerator {
    KeyEvent key;
    UINT command;
};

// Accelerators of the dialog whose template has the same id.
struct AcceleratorTable {
    int id;
    std::span<const Accelerator> entries;
};

struct ResourceTable {
    std::span<const DialogTemplate> dialogs;
    std::span<const IconGroup> icons;
    std::span<const AcceleratorTable> accelerators;
};

// Defined by res/, in the executable: the window model itself never calls
// it, since it is a shared library that a loaded backend uses too.
const ResourceTable& AfxGetResourceTable();

// An icon handle is its group; these convert both ways.
HICON AfxIconHandle(const IconGroup* group);
const IconGroup* AfxIconGroup(HICON icon);
// The image of the group closest to width x height (largest no bigger, else smallest).
const IconImage* AfxIconImage(HICON icon, int width, int height);
