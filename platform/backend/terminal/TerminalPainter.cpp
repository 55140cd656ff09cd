/*
 * Draws a dialog, a message box or a "too small" notice on the curses screen, and maps screen
 * cells back to what was drawn there. paint() rebuilds everything each time: it checks the room,
 * paints the dialog and then the box over it, and finally places the cursor. While painting, each
 * edit, button and check box records a zone, the cells it really occupies, which hitTest() later
 * searches; a press is thus judged against the last paint. Only the edits' scroll positions live
 * on from one paint to the next, until forgetViewState() drops them.
 */
#include "platform/backend/terminal/TerminalPainter.h"

#include "platform/backend/terminal/CellLayout.h"
#include "platform/backend/terminal/GlyphLine.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"

#include <curses.h>

#include <algorithm>

namespace {

// Message boxes wrap their text at this many cells, or narrower on a narrow terminal.
constexpr int kBoxTextCells = 56;

// The warning sign left of a box's text, in plain ASCII so that every
// terminal draws it; the text keeps a column of its own right of it.
constexpr std::string_view kWarningMarker = "/!\\";
constexpr int kMarkerColumn = 4;  // the marker and a blank

int markerColumn(const MessageBoxWindow& box)
{
    return box.icon() == MessageIcon::Warning ? kMarkerColumn : 0;
}

// Without a newline find() gives npos, and substr then returns the whole text.
std::string_view firstLine(std::string_view text)
{
    return text.substr(0, text.find('\n'));
}

CellSize screenSize()
{
    return {getmaxx(stdscr), getmaxy(stdscr)};
}

// The lines are views, not copies, so the box's text must outlive the layout and stay unchanged.
struct MessageBoxLayout {
    std::vector<std::string_view> lines;
    CellSize size;  // with the frame
};

// Sizes a box from its wrapped text and caption. A warning captioned "Error" with the text "Disk
// full" needs max(5 + 4, 4 + 9) = 13 cells inside, so it becomes 13 + 4 = 17 columns by 1 + 6 = 7
// rows. The text is never wrapped narrower than 8 cells, however small the terminal.
MessageBoxLayout layOutMessageBox(const MessageBoxWindow& box, int maxTextCells)
{
    MessageBoxLayout layout;
    const int marker = markerColumn(box);
    layout.lines = GlyphLine::wrap(box.text(), std::max(8, maxTextCells - marker));
    int widest = GlyphLine(box.caption()).width() + 4;  // the title and its blanks in the border
    widest = std::max(widest, 4);                       // ">OK<"
    for (const std::string_view line : layout.lines)
        widest = std::max(widest, marker + GlyphLine(line).width());
    // Frame, a blank margin each side; a blank row above the text, between
    // text and button, and below the button.
    layout.size = {widest + 4, static_cast<int>(layout.lines.size()) + 6};
    return layout;
}

}  // namespace

TerminalPainter::TerminalPainter(Palette palette) : m_palette(palette) {}

// m_scroll is keyed by control address. Entries kept past a dialog's life could be picked up by a
// new control at the same address, so this has to run whenever another dialog takes over.
void TerminalPainter::forgetViewState()
{
    m_scroll.clear();
    m_zones.clear();
    m_dialog = nullptr;
}

// Without colours the underline is what shows where a field begins and ends; pair 0 is the
// terminal's default pair.
TerminalPainter::Style TerminalPainter::fieldStyle(bool focused) const
{
    if (m_palette == Palette::Colour)
        return {focused ? unsigned{A_BOLD} : unsigned{A_NORMAL},
            focused ? CursesSession::kPairFocusField : CursesSession::kPairField};
    return {focused ? unsigned{A_UNDERLINE | A_BOLD} : unsigned{A_UNDERLINE}, 0};
}

// A disabled control is dimmed whether or not it has the focus; the caller's focus attributes
// apply to enabled controls alone.
TerminalPainter::Style TerminalPainter::controlStyle(const Control& control, bool focused, unsigned focusedAttributes)
{
    if (!control.enabled())
        return {A_DIM, 0};
    return {focused ? focusedAttributes : unsigned{A_NORMAL}, 0};
}

TerminalPainter::Style TerminalPainter::messageBoxStyle() const
{
    if (m_palette == Palette::Colour)
        return {A_NORMAL, CursesSession::kPairBox};
    return {};
}

CellSize TerminalPainter::needed(const DialogWindow* dialog, const MessageBoxWindow* box) const
{
    CellSize need;
    if (dialog != nullptr)
        need = CellGrid::framedCells(dialog->rect());
    if (box != nullptr) {
        // A box wraps to the room it has; it needs at least its narrowest form.
        const CellSize boxSize = layOutMessageBox(*box, std::min(kBoxTextCells, screenSize().cols - 4)).size;
        // The width asked for on behalf of the box stops at 56 + 4 = 60 columns, however long its
        // caption. With a dialog as well, the larger of the two counts in each direction, since
        // the box lies over the dialog and not beside it.
        need = {std::max(need.cols, std::min(boxSize.cols, kBoxTextCells + 4)), std::max(need.rows, boxSize.rows)};
    }
    return need;
}

Fit TerminalPainter::paint(const DialogWindow* dialog, const MessageBoxWindow* box)
{
    werase(stdscr);
    m_zones.clear();
    m_cursor.reset();
    // Set before any control is painted, because the paint methods find the focused control
    // through m_dialog.
    m_dialog = dialog;

    const CellSize need = needed(dialog, box);
    const CellSize have = screenSize();
    Fit fit = Fit::Fits;
    if (have.cols < need.cols || have.rows < need.rows) {
        const std::string who = dialog != nullptr ? dialog->caption() : box != nullptr ? box->caption() : "";
        paintNotice(who, need, have);
        // With no dialog and no zones, hitTest() finds nothing behind the notice.
        m_dialog = nullptr;
        fit = Fit::TooSmall;
    } else {
        if (dialog != nullptr)
            paintDialog(*dialog);
        if (box != nullptr) {
            m_zones.clear();  // the box is modal: only its button takes a press
            m_cursor.reset();
            paintMessageBox(*box, dialog);
        }
    }

    // Drawing moves the curses cursor, so it is placed last, just before the refresh. m_cursor is
    // set by the focused control or by the box's button; without either the cursor is hidden.
    if (m_cursor) {
        wmove(stdscr, m_cursor->row, m_cursor->col);
        curs_set(1);
    } else {
        curs_set(0);
    }
    wrefresh(stdscr);
    return fit;
}

void TerminalPainter::paintNotice(const std::string& who, CellSize need, CellSize have)
{
    const std::string text = (who.empty() ? std::string("This program") : who) + " needs a terminal of at least "
        + std::to_string(need.cols) + " x " + std::to_string(need.rows) + "; this one is " + std::to_string(have.cols)
        + " x " + std::to_string(have.rows) + ".\nPlease make it larger.";
    // One cell stays free on each side. The max keeps the width positive on a terminal of one or
    // two columns.
    const int width = std::max(1, have.cols - 2);
    const std::vector<std::string_view> lines = GlyphLine::wrap(text, width);
    // Centred vertically: two lines on 24 rows start at row 11. If the lines outnumber the rows,
    // the text starts at row 0 and its end is cut off.
    int row = std::max(0, (have.rows - static_cast<int>(lines.size())) / 2);
    for (const std::string_view line : lines) {
        const int cells = GlyphLine(line).width();
        drawText({row++, std::max(0, (have.cols - cells) / 2)}, line, have.cols, {A_BOLD, 0});
    }
}

// Draws whole glyphs until the next would pass maxCells, so a two-cell character is never cut in
// half. Returns the cells used, which may be fewer than maxCells; callers place what follows by
// it. A maxCells of zero or less draws nothing.
int TerminalPainter::drawText(Place at, std::string_view utf8, int maxCells, Style style)
{
    const GlyphLine line(utf8);
    int used = 0;
    for (const Glyph& glyph : line.glyphs()) {
        if (used + glyph.width > maxCells)
            break;
        cchar_t cell{};
        setcchar(&cell, glyph.chars.data(), static_cast<attr_t>(style.attributes), style.pair, nullptr);
        mvwadd_wch(stdscr, at.row, at.col + used, &cell);
        used += glyph.width;
    }
    return used;
}

// Writes real blanks in the given style, so that colour or underline covers the empty cells too. A
// count of zero or less draws nothing.
void TerminalPainter::fill(Place at, int cells, Style style)
{
    static const wchar_t kBlank[] = {L' ', L'\0'};
    cchar_t cell{};
    setcchar(&cell, kBlank, static_cast<attr_t>(style.attributes), style.pair, nullptr);
    for (int i = 0; i < cells; ++i)
        mvwadd_wch(stdscr, at.row, at.col + i, &cell);
}

// The size includes the border, so the inside is two cells smaller each way. Besides the border
// this blanks the interior, which is what hides the dialog beneath a message box; contents must
// therefore be drawn after the frame.
void TerminalPainter::paintFrame(int top, int left, CellSize size, const std::string& title, Style style)
{
    const auto attr = static_cast<attr_t>(style.attributes);
    // The line shapes keep their own characters (and the alternate character
    // set where the terminal draws lines that way) in the frame's style.
    const auto line = [&](const cchar_t* shape) {
        wchar_t chars[CCHARW_MAX + 1] = {};
        attr_t shapeAttr = 0;
        short shapePair = 0;
        getcchar(shape, chars, &shapeAttr, &shapePair, nullptr);
        cchar_t cell{};
        setcchar(&cell, chars, (shapeAttr & A_ALTCHARSET) | attr, style.pair, nullptr);
        return cell;
    };
    const cchar_t horizontal = line(WACS_HLINE);
    const cchar_t vertical = line(WACS_VLINE);
    const cchar_t upperLeft = line(WACS_ULCORNER);
    const cchar_t upperRight = line(WACS_URCORNER);
    const cchar_t lowerLeft = line(WACS_LLCORNER);
    const cchar_t lowerRight = line(WACS_LRCORNER);
    const int right = left + size.cols - 1;
    const int bottom = top + size.rows - 1;
    mvwadd_wch(stdscr, top, left, &upperLeft);
    mvwhline_set(stdscr, top, left + 1, &horizontal, size.cols - 2);
    mvwadd_wch(stdscr, top, right, &upperRight);
    for (int row = top + 1; row < bottom; ++row) {
        mvwadd_wch(stdscr, row, left, &vertical);
        fill({row, left + 1}, size.cols - 2, style);
        mvwadd_wch(stdscr, row, right, &vertical);
    }
    mvwadd_wch(stdscr, bottom, left, &lowerLeft);
    mvwhline_set(stdscr, bottom, left + 1, &horizontal, size.cols - 2);
    mvwadd_wch(stdscr, bottom, right, &lowerRight);

    // The title overwrites part of the top border, with a blank on each side. In a frame 40 wide,
    // "Options" takes 9 cells and starts 15 from the left edge. A longer title is cut to leave the
    // corners and some border; a frame of 6 columns or fewer shows none.
    if (!title.empty() && size.cols > 6) {
        const std::string text = " " + title + " ";
        const int room = size.cols - 4;
        const int cells = std::min(room, GlyphLine(text).width());
        drawText({top, left + (size.cols - cells) / 2}, text, room, {style.attributes | A_BOLD, style.pair});
    }
}

void TerminalPainter::paintDialog(const DialogWindow& dialog)
{
    const CellSize framed = CellGrid::framedCells(dialog.rect());
    const CellSize have = screenSize();
    const int top = (have.rows - framed.rows) / 2;
    const int left = (have.cols - framed.cols) / 2;
    paintFrame(top, left, framed, dialog.caption(), plain());
    // The client area begins just inside the border. Control positions, their limits and hitTest()
    // are reckoned from these two members, so they must be set before the controls are painted.
    m_client = {top + 1, left + 1};
    m_clientSize = CellGrid::dialogCells(dialog.rect());

    const CellLayout layout(dialog);
    for (const auto& control : dialog.controls()) {
        const CellRect cells = layout.cells(*control);
        // A control that starts outside the client area is not painted and gets no zone. One that
        // merely sticks out is cut to the room left.
        if (cells.row >= m_clientSize.rows || cells.col >= m_clientSize.cols)
            continue;
        const Place at{m_client.row + cells.row, m_client.col + cells.col};
        const int room = std::min(cells.width, m_clientSize.cols - cells.col);
        switch (control->kind()) {
        case ControlKind::Static:
            paintStatic(*control, at, m_clientSize.cols - cells.col);
            break;
        case ControlKind::Edit:
            paintEdit(*control, at, room);
            break;
        case ControlKind::PushButton:
            // The button gets its full width, not the room left, because it centres itself on the
            // whole rectangle and then keeps itself within the client area.
            paintButton(*control, at, cells.width);
            break;
        case ControlKind::CheckBox:
            paintCheckBox(*control, at, room);
            break;
        }
    }
}

void TerminalPainter::paintStatic(Control& control, Place at, int maxCells)
{
    // Labels keep their whole text: a monospaced cell is wider than the
    // template's proportional letters, so it may run past the rectangle.
    drawText(at, firstLine(control.text()), maxCells, controlStyle(control, false, A_NORMAL));
}

void TerminalPainter::paintEdit(Control& control, Place at, int width)
{
    const bool focused = m_dialog->focus() == &control;
    const bool enabled = control.enabled();
    const Style bracketStyle = controlStyle(control, focused, A_BOLD);
    // The brackets take a cell at each end, and at least one cell is left for text.
    const int inner = std::max(1, width - 2);

    const GlyphLine line(control.text());
    const std::size_t caret = line.indexAt(control.cursor());
    // The reference leads into the map, so changes to first are remembered for the next paint. A
    // control seen for the first time starts at glyph 0.
    std::size_t& first = m_scroll[&control];
    // The text may have become shorter since the last paint.
    first = std::min(first, line.size());
    // Keep the caret's cell in view; then use room left over on the right
    // to show more of the start.
    const int caretCells = caret < line.size() ? line.glyphs()[caret].width : 1;
    // The caret has moved left of the visible part, so the view starts at the caret.
    if (caret < first)
        first = caret;
    // Scrolls right until the caret's own cell fits as well. With 10 inner cells and the caret
    // after 15 one-cell glyphs, first stops at 6: nine glyphs and the caret.
    while (first < caret && line.width(first, caret) + caretCells > inner)
        ++first;
    // Scrolls back once text has been deleted. If those 15 glyphs shrink to 12, first goes from 6
    // to 3, where nine glyphs and one cell for a caret at the end fill the 10 cells. Without this
    // the field would stay half empty while text is hidden on the left.
    while (first > 0 && line.width(first - 1, line.size()) + 1 <= inner)
        --first;

    drawText(at, enabled ? "[" : "(", 1, bracketStyle);
    const Place text{at.row, at.col + 1};
    Style field = fieldStyle(focused);
    if (!enabled)
        field.attributes |= A_DIM;
    // The control reports byte offsets while the loop below counts glyphs, so both ends are
    // converted. The end is exclusive, and an empty selection marks nothing.
    const std::size_t selStart = line.indexAt(control.selectionStart());
    const std::size_t selEnd = line.indexAt(control.selectionEnd());
    int used = 0;
    for (std::size_t i = first; i < line.size(); ++i) {
        const Glyph& glyph = line.glyphs()[i];
        if (used + glyph.width > inner)
            break;
        Style style = field;
        if (focused && i >= selStart && i < selEnd)
            style.attributes ^= A_REVERSE;  // the selection shows only while focused
        cchar_t cell{};
        setcchar(&cell, glyph.chars.data(), static_cast<attr_t>(style.attributes), style.pair, nullptr);
        mvwadd_wch(stdscr, text.row, text.col + used, &cell);
        used += glyph.width;
    }
    // The rest of the field is drawn in its style as well, so its full width shows even when the
    // text is short.
    fill({text.row, text.col + used}, inner - used, field);
    drawText({at.row, at.col + 1 + inner}, enabled ? "]" : ")", 1, bracketStyle);

    if (focused)
        m_cursor = Place{text.row, text.col + line.width(first, caret)};
    // The zone takes in both brackets. It also keeps the text's column and the first visible
    // glyph, from which hitTest() works out where in the text a press landed.
    m_zones.push_back({at.row, at.col, inner + 2, &control, false, text.col, first});
}

// Moves a button right when it would touch or overlap one already painted in the same row. A
// neighbour at column 10 with 8 cells ends at 17; a button wanting column 18 is moved to 19, so a
// blank separates them. It sees zones recorded so far, so the result depends on the order in which
// controls are painted.
int TerminalPainter::clearOfNeighbours(int row, int col) const
{
    for (const Zone& zone : m_zones) {
        if (zone.row == row && zone.control != nullptr && zone.control->isButton() && zone.col < col
            && zone.col + zone.width >= col)
            col = zone.col + zone.width + 1;
    }
    return col;
}

void TerminalPainter::paintButton(Control& control, Place at, int width)
{
    const bool focused = m_dialog->focus() == &control;
    const bool enabled = control.enabled();
    const std::string_view label = firstLine(control.text());
    const char* open = !enabled ? "(" : focused ? ">" : "<";
    const char* close = !enabled ? ")" : focused ? "<" : ">";
    const int cells = GlyphLine(label).width() + 2;
    // Centred on the rectangle's middle.
    int col = at.col + (width - cells + 1) / 2;
    // The rectangle's middle is only a wish: a label wider than its rectangle can start left of
    // it, so the column is first held inside the client area and then moved clear of neighbours.
    col = clearOfNeighbours(at.row, std::max(m_client.col, col));
    const int limit = m_client.col + m_clientSize.cols;
    // Staying inside the right edge comes last and wins over the distance to a neighbour. If the
    // button is wider than the client area, it starts at the left edge and its label is cut.
    if (col + cells > limit)
        col = std::max(m_client.col, limit - cells);
    const Style style = controlStyle(control, focused, A_REVERSE | A_BOLD);
    int used = drawText({at.row, col}, open, 1, style);
    // Two cells are held back for the opening and closing marks, so a label that is cut still gets
    // its closing mark.
    used += drawText({at.row, col + used}, label, limit - col - 2, style);
    drawText({at.row, col + used}, close, 1, style);
    if (focused)
        m_cursor = Place{at.row, col + 1};
    // The zone covers what was drawn, closing mark included, and not the template's rectangle,
    // from which the button may have been moved.
    m_zones.push_back({at.row, col, used + 1, &control, false, 0, 0});
}

void TerminalPainter::paintCheckBox(Control& control, Place at, int width)
{
    const bool focused = m_dialog->focus() == &control;
    const bool enabled = control.enabled();
    const std::string_view text = firstLine(control.text());
    const int textCells = GlyphLine(text).width();
    const Style textStyle = controlStyle(control, focused, A_BOLD);
    const Style markStyle = controlStyle(control, focused, A_REVERSE | A_BOLD);
    // The check mark in its brackets: "[x]", "[ ]", disabled "(x)", "( )".
    const std::string mark = std::string(enabled ? "[" : "(") + (control.checked() ? "x" : " ") + (enabled ? "]" : ")");
    const int limit = m_client.col + m_clientSize.cols;

    int markCol = 0;
    // With the text on the left, a rectangle at column 5 and 20 wide puts the mark at 5 + 20 - 3 =
    // 22. A text of 22 cells pushes it on to 5 + 22 + 1 = 28, one blank after the text.
    if (control.textLeft()) {
        // The mark stands at the right end of the rectangle, as the template
        // lays it out, unless the text needs the room.
        markCol = std::max(at.col + width - 3, at.col + textCells + 1);
        drawText(at, text, limit - at.col, textStyle);
    } else {
        markCol = at.col;
        drawText({at.row, at.col + 4}, text, limit - at.col - 4, textStyle);
    }
    drawText({at.row, markCol}, mark, 3, markStyle);
    if (focused)
        m_cursor = Place{at.row, markCol + 1};
    // The zone spans the mark, the text and the gap between them, so a press on the text counts
    // too. With the mark first, "Log" at column 5 ends before column 5 + 4 + 3 = 12, a zone of 7
    // cells.
    const int end = std::max(markCol + 3, control.textLeft() ? at.col : at.col + 4 + textCells);
    m_zones.push_back({at.row, at.col, end - at.col, &control, false, 0, 0});
}

void TerminalPainter::paintMessageBox(const MessageBoxWindow& box, const DialogWindow* owner)
{
    const CellSize have = screenSize();
    // The wrap width must be the same as in needed(), or the box painted here would differ in size
    // from the one that paint() found to fit.
    const MessageBoxLayout layout = layOutMessageBox(box, std::min(kBoxTextCells, have.cols - 4));
    // Centred on the dialog's frame, which is itself centred on the screen.
    int top = (have.rows - layout.size.rows) / 2;
    int left = (have.cols - layout.size.cols) / 2;
    if (owner != nullptr) {
        const CellSize framed = CellGrid::framedCells(owner->rect());
        // Halving in two steps follows the rounding of the dialog's own position. On 25 rows, a
        // dialog of 16 starts at 4 and a box of 7 goes 4 further down, to row 8; centred on the
        // screen directly it would start at 9. For a box larger than the dialog the second term is
        // negative.
        top = (have.rows - framed.rows) / 2 + (framed.rows - layout.size.rows) / 2;
        left = (have.cols - framed.cols) / 2 + (framed.cols - layout.size.cols) / 2;
    }
    // Keeps the box on the screen. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp does not allow.
    top = std::clamp(top, 0, std::max(0, have.rows - layout.size.rows));
    left = std::clamp(left, 0, std::max(0, have.cols - layout.size.cols));

    const Style style = messageBoxStyle();
    paintFrame(top, left, layout.size, box.caption(), {style.attributes | A_BOLD, style.pair});
    const int marker = markerColumn(box);
    if (marker > 0)
        drawText({top + 2, left + 2}, kWarningMarker, marker, {style.attributes | A_BOLD, style.pair});
    int row = top + 2;
    for (const std::string_view line : layout.lines)
        drawText({row++, left + 2 + marker}, line, layout.size.cols - 4 - marker, style);

    // Counted from the bottom: the border, a blank row, then the button. In a box of 7 rows the
    // single text line is row 2 and the button row 4, with row 3 blank between them.
    const int buttonRow = top + layout.size.rows - 3;
    const std::string label = std::string(">") + box.buttonText() + "<";
    const int cells = GlyphLine(label).width();
    const int col = left + (layout.size.cols - cells) / 2;
    drawText({buttonRow, col}, label, cells, {A_REVERSE | A_BOLD, 0});
    m_cursor = Place{buttonRow, col + 1};
    // A zone without a control but with boxOk set stands for the box's button. paint() cleared the
    // dialog's zones before, so this is the one zone left.
    m_zones.push_back({buttonRow, col, cells, nullptr, true, 0, 0});
}

// Finds what the last paint put at a cell. Zones come first, because drawn controls may be moved
// or reach beyond their rectangles in the template. While a box is open, the fallback at the end
// can still name a control of the dialog behind it, so a box's loop must go by boxOk alone.
CellHit TerminalPainter::hitTest(int row, int col) const
{
    CellHit hit;
    for (const Zone& zone : m_zones) {
        if (row != zone.row || col < zone.col || col >= zone.col + zone.width)
            continue;
        hit.boxOk = zone.boxOk;
        hit.control = zone.control;
        if (zone.control != nullptr && zone.control->isEdit()) {
            // The glyph under the press, or the end of the text right of it.
            const GlyphLine line(zone.control->text());
            // Walks from the first visible glyph to the one covering the column. With the text at
            // column 11 and glyph 6 first, a press at column 13 passes two one-cell glyphs and
            // stops at glyph 8. A press on the left bracket gives the first visible glyph, and
            // either half of a two-cell character gives that character.
            std::size_t index = zone.firstGlyph;
            int x = zone.textCol;
            while (index < line.size() && x + line.glyphs()[index].width <= col) {
                x += line.glyphs()[index].width;
                ++index;
            }
            hit.editOffset = line.offsetOf(index);
        }
        return hit;
    }
    // A press elsewhere inside the dialog goes by the template's rectangles.
    if (m_dialog != nullptr && row >= m_client.row && col >= m_client.col && row < m_client.row + m_clientSize.rows
        && col < m_client.col + m_clientSize.cols) {
        // Cells are converted back into the template's units, counted from the client area's
        // corner, before the dialog is asked.
        hit.control = m_dialog->controlAt(CellGrid::unitX(col - m_client.col), CellGrid::unitY(row - m_client.row));
    }
    return hit;
}
