#pragma once
// One control of the window model: identifier, kind, text, check state,
// enabled flag, tab stop and rectangle in dialog units, plus the caret and
// selection of an edit. Backends read it to draw; every change goes through
// the owning DialogWindow's revision, so a backend can tell when to redraw.

#include "platform/window/Resource.h"
#include "platform/window/WindowObject.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DialogRect {
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    bool contains(int px, int py) const { return px >= x && px < x + cx && py >= y && py < y + cy; }
};

class DialogWindow;

enum class CaretMove : std::uint8_t { Left, Right, Home, End };
enum class Selecting : std::uint8_t { Move, Extend };

class Control : public WindowObject {
public:
    Control(const ControlTemplate& tmpl, DialogWindow& owner, std::uint64_t& revision);

    DialogWindow& owner() const { return m_owner; }

    int id() const { return m_id; }
    ControlKind kind() const { return m_kind; }
    DialogRect rect() const { return m_rect; }
    unsigned style() const { return m_style; }
    bool tabStop() const { return (m_style & StyleTabStop) != 0; }
    bool textLeft() const { return (m_style & StyleLeftText) != 0; }
    bool isEdit() const { return m_kind == ControlKind::Edit; }
    bool isButton() const { return m_kind == ControlKind::PushButton; }
    bool isCheckBox() const { return m_kind == ControlKind::CheckBox; }
    // Whether the focus can rest here: an enabled control other than a static
    // text. Tab and Shift+Tab visit only those that are tab stops as well.
    bool takesFocus() const { return m_enabled && m_kind != ControlKind::Static; }

    const std::string& text() const { return m_text; }
    // Replaces the text; the caret goes to the start with nothing selected.
    void setText(std::string_view text);

    bool checked() const { return m_checked; }
    void setChecked(bool checked);

    bool enabled() const { return m_enabled; }
    // Prefer DialogWindow::enable, which also moves the focus off a disabled control.
    void setEnabled(bool enabled);

    // Edit caret and selection, as byte offsets on UTF-8 character boundaries.
    // The selection runs between anchor and cursor.
    std::size_t cursor() const { return m_cursor; }
    std::size_t anchor() const { return m_anchor; }
    std::size_t selectionStart() const { return m_anchor < m_cursor ? m_anchor : m_cursor; }
    std::size_t selectionEnd() const { return m_anchor < m_cursor ? m_cursor : m_anchor; }
    bool hasSelection() const { return m_anchor != m_cursor; }
    // Offsets are clamped to the text and moved back to a character boundary.
    void setSelection(std::size_t anchor, std::size_t cursor);
    void selectAll();

    // Editing, for backends that draw edits themselves.
    void insert(std::string_view utf8);  // replaces the selection
    void moveCaret(CaretMove move, Selecting selecting);
    void backspace();
    void deleteForward();

    // Replaces text and selection at once, for backends whose native edit
    // widget did the editing.
    void syncFromView(std::string_view text, std::size_t anchor, std::size_t cursor);

private:
    void changed() { ++m_revision; }
    std::size_t boundary(std::size_t offset) const;
    std::size_t previousBoundary(std::size_t offset) const;
    std::size_t nextBoundary(std::size_t offset) const;
    std::size_t caretTarget(CaretMove move, Selecting selecting) const;

    DialogWindow& m_owner;
    std::uint64_t& m_revision;
    int m_id;
    ControlKind m_kind;
    DialogRect m_rect;
    unsigned m_style;
    std::string m_text;
    bool m_checked = false;
    bool m_enabled = true;
    std::size_t m_cursor = 0;
    std::size_t m_anchor = 0;
};
