#pragma once
// An edit of the dialog over FLTK's native single-line input: it scrolls
// horizontally, takes any length of text, selects with mouse and keys and
// copies and pastes through the clipboard. Every change the widget makes goes
// into the model at once (Control::syncFromView); the dialog's keys (Tab,
// Enter, Escape, accelerators) go to the dialog's routing instead.
//
// The widget shows the model's bytes as they are, unescaped (unlike the
// terminal, see platform/base/EscapedText.h): the value is what the user
// edits, FLTK 1.3 draws glyphs in the text's order with no bidi algorithm,
// so a bidi control reorders nothing, C0 controls and DEL show as ^X, and
// nothing reaches a terminal.

#include "platform/backend/desktop/ControlView.h"

#include <FL/Fl_Input.H>

class DesktopDialog;
struct PixelRect;

class EditView final : public Fl_Input, public ControlView {
public:
    EditView(DesktopDialog& dialog, Control& control, PixelRect rect, int fontPixels);

    Fl_Widget& widget() override { return *this; }
    // Sets the text only when it differs (setting it moves the caret) and the
    // selection when the model's differs from the widget's.
    void showModel() override;

    int handle(int event) override;

private:
    // Copies the widget's text and selection into the model when they differ.
    void copyToModel();
    // copyToModel, then the view is refreshed from the model.
    void storeInModel();

    DesktopDialog& m_dialog;
};
