#pragma once
// A push button of the dialog. A click (press and release over it) goes to
// DialogWindow::click; keys go to the dialog's routing, never to FLTK's own
// button keys or navigation. The focused button shows FLTK's dotted focus box.

#include "platform/backend/desktop/ControlView.h"

#include <FL/Fl_Button.H>

class DesktopDialog;
struct PixelRect;

class ButtonView final : public Fl_Button, public ControlView {
public:
    ButtonView(DesktopDialog& dialog, Control& control, PixelRect rect, int fontPixels);

    Fl_Widget& widget() override { return *this; }
    void showModel() override;

    int handle(int event) override;
    void draw() override;

private:
    static void clicked(Fl_Widget* widget, void* self);

    DesktopDialog& m_dialog;
};
