/*
 * Holds the state of one control and does the text editing for it. The caret and anchor are byte
 * offsets into UTF-8 text, and the boundary helpers move them by whole characters. Deleting is
 * built on insertion: a range is selected, then replaced by nothing. Changes raise a revision
 * counter that belongs to the owner and is shared by reference, so the owner must outlive the
 * control.
 */
#include "platform/window/Control.h"

#include <algorithm>

namespace {

bool isContinuation(char byte)
{
    // Continuation bytes have the bits 10xxxxxx: 0xA9 gives 0x80 and matches, while the lead byte
    // 0xC3 gives 0xC0 and does not.
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

}  // namespace

Control::Control(const ControlTemplate& tmpl, DialogWindow& owner, std::uint64_t& revision)
    : m_owner(owner),
      m_revision(revision),
      m_id(tmpl.id),
      m_kind(tmpl.kind),
      m_rect{tmpl.x, tmpl.y, tmpl.cx, tmpl.cy},
      m_style(tmpl.style),
      m_text(tmpl.text != nullptr ? tmpl.text : ""),
      m_enabled((tmpl.style & StyleDisabled) == 0)
{}

void Control::setText(std::string_view text)
{
    m_text.assign(text);
    m_cursor = 0;
    m_anchor = 0;
    changed();
}

void Control::setChecked(bool checked)
{
    if (m_checked != checked) {
        m_checked = checked;
        changed();
    }
}

void Control::setEnabled(bool enabled)
{
    if (m_enabled != enabled) {
        m_enabled = enabled;
        changed();
    }
}

std::size_t Control::boundary(std::size_t offset) const
{
    offset = std::min(offset, m_text.size());
    // In a text of the two bytes C3 A9, offset 1 moves back to 0, while offset 2, the end, stays
    // and is not looked up.
    while (offset > 0 && offset < m_text.size() && isContinuation(m_text[offset]))
        --offset;
    return offset;
}

std::size_t Control::previousBoundary(std::size_t offset) const
{
    if (offset == 0)
        return 0;
    --offset;
    while (offset > 0 && isContinuation(m_text[offset]))
        --offset;
    return offset;
}

std::size_t Control::nextBoundary(std::size_t offset) const
{
    if (offset >= m_text.size())
        return m_text.size();
    ++offset;
    while (offset < m_text.size() && isContinuation(m_text[offset]))
        ++offset;
    return offset;
}

void Control::setSelection(std::size_t anchor, std::size_t cursor)
{
    m_anchor = boundary(anchor);
    m_cursor = boundary(cursor);
    changed();
}

void Control::selectAll()
{
    setSelection(0, m_text.size());
}

void Control::insert(std::string_view utf8)
{
    // Taken before the replacement, as both ends derive from anchor and cursor. Replacing bytes 1
    // to 3 of "abcd" by "X" gives "aXd" with the caret at 2.
    const std::size_t start = selectionStart();
    m_text.replace(start, selectionEnd() - start, utf8);
    m_cursor = m_anchor = start + utf8.size();
    changed();
}

std::size_t Control::caretTarget(CaretMove move, Selecting selecting) const
{
    switch (move) {
    case CaretMove::Left:
        // A plain Left on a selection collapses it to its start, as edits do.
        return (hasSelection() && selecting == Selecting::Move) ? selectionStart() : previousBoundary(m_cursor);
    case CaretMove::Right:
        return (hasSelection() && selecting == Selecting::Move) ? selectionEnd() : nextBoundary(m_cursor);
    case CaretMove::Home:
        return 0;
    case CaretMove::End:
        return m_text.size();
    }
    return m_cursor;
}

void Control::moveCaret(CaretMove move, Selecting selecting)
{
    const std::size_t target = caretTarget(move, selecting);
    m_cursor = target;
    // When extending, the anchor stays behind and the selection spans from it to the new caret.
    if (selecting == Selecting::Move)
        m_anchor = target;
    changed();
}

void Control::backspace()
{
    // With nothing selected, the previous character becomes the selection. At offset 0 the range
    // stays empty and no text is removed.
    if (!hasSelection())
        m_anchor = previousBoundary(m_cursor);
    insert({});
}

void Control::deleteForward()
{
    if (!hasSelection())
        m_anchor = nextBoundary(m_cursor);
    insert({});
}

void Control::syncFromView(std::string_view text, std::size_t anchor, std::size_t cursor)
{
    // The text comes first because boundary() clamps the offsets against the new m_text.
    m_text.assign(text);
    m_anchor = boundary(anchor);
    m_cursor = boundary(cursor);
    changed();
}
