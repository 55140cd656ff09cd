#pragma once
// Draws the window model on the curses screen, every frame from scratch (the
// library sends only what changed), and remembers where each control landed
// so that a mouse press can be mapped back to it.
//
// Conventions, chosen to read without colour or attributes:
//  - the dialog sits centred in a frame with its caption in the top border;
//  - controls go where CellLayout puts them: a blank between a label and
//    its field where the cells allow, check marks in the edits' column;
//  - an edit is a bracketed field "[text    ]" of its control's width,
//    underlined (or coloured); it scrolls sideways to keep the caret in view;
//  - a check box is "[x]" / "[ ]", right of its text when the text goes left;
//  - a push button is "<Label>", the focused one ">Label<" in reverse video;
//  - a disabled control is dimmed and wears parentheses: "(Label)", "( )";
//  - the cursor stands at the focus: at the caret of an edit, on the label of
//    a button, in the box of a check box;
//  - a message box is a framed box centred over the dialog, with its caption
//    in the top border, the warning sign as "/!\" left of its text (when its
//    icon is the warning sign), the text wrapped, and the one OK button ">OK<";
//  - a terminal smaller than the dialog gets a notice of the size it needs.
//
// The only state kept is view state: each edit's scroll position and the
// places drawn in the last frame.

#include "platform/backend/terminal/CellGrid.h"
#include "platform/backend/terminal/CursesSession.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Control;
class DialogWindow;
class MessageBoxWindow;

enum class Fit { Fits, TooSmall };

struct CellHit {
    Control* control = nullptr;             // the control drawn there, if any
    bool boxOk = false;                     // the message box's OK button
    std::optional<std::size_t> editOffset;  // in an edit: the caret offset at that cell
};

class TerminalPainter {
public:
    explicit TerminalPainter(Palette palette);

    // A new dialog: forget the scroll positions of the last one.
    void forgetViewState();

    // Paints dialog (may be null) and box (may be null) over it, or the size
    // notice when the terminal is too small for them, and refreshes.
    Fit paint(const DialogWindow* dialog, const MessageBoxWindow* box);

    // What the last frame drew at a screen cell; for dialog cells outside any
    // drawn control, the model's controlAt for the cell's middle.
    CellHit hitTest(int row, int col) const;

private:
    struct Style {
        unsigned attributes = 0;
        short pair = 0;
    };
    struct Zone {
        int row = 0;
        int col = 0;
        int width = 0;
        Control* control = nullptr;
        bool boxOk = false;
        // Edits: where the text starts on screen and the first glyph shown.
        int textCol = 0;
        std::size_t firstGlyph = 0;
    };
    struct Place {
        int row = 0;
        int col = 0;
    };

    Style plain() const { return {}; }
    // A control's text in its state: dimmed when disabled, focusedAttributes
    // when focused, plain otherwise.
    static Style controlStyle(const Control& control, bool focused, unsigned focusedAttributes);
    Style fieldStyle(bool focused) const;
    Style messageBoxStyle() const;

    CellSize needed(const DialogWindow* dialog, const MessageBoxWindow* box) const;
    void paintNotice(const std::string& who, CellSize need, CellSize have);
    void paintFrame(int top, int left, CellSize size, const std::string& title, Style style);
    void paintDialog(const DialogWindow& dialog);
    void paintStatic(Control& control, Place at, int maxCells);
    void paintEdit(Control& control, Place at, int width);
    void paintButton(Control& control, Place at, int width);
    void paintCheckBox(Control& control, Place at, int width);
    void paintMessageBox(const MessageBoxWindow& box, const DialogWindow* owner);

    // Draws UTF-8 text from a cell, at most maxCells wide; returns the cells used.
    int drawText(Place at, std::string_view utf8, int maxCells, Style style);
    void fill(Place at, int cells, Style style);
    // Moves a button's place right until it keeps a blank from the buttons
    // already drawn on its row: the template's proportional labels are
    // wider in cells than their rectangles.
    int clearOfNeighbours(int row, int col) const;

    Palette m_palette;
    std::map<const Control*, std::size_t> m_scroll;  // view state: first glyph shown per edit
    std::vector<Zone> m_zones;
    std::optional<Place> m_cursor;
    const DialogWindow* m_dialog = nullptr;
    Place m_client;  // screen cell of the dialog's client origin
    CellSize m_clientSize;
};
