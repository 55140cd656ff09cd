#pragma once
// A check box of the dialog. With the left-text style the text sits at the
// left of the rectangle and the box at its right end; otherwise the box is at
// the left and the text follows it. A click goes to DialogWindow::click,
// which toggles the model; the widget only shows the model's check state.
// The focused check box has a dotted box around its text.

#include "platform/backend/desktop/ControlView.h"

#include <FL/Fl_Widget.H>

#include <cstdint>

class DesktopDialog;
struct PixelRect;

enum class PressState : std::uint8_t { Released, Pressed };

class CheckBoxView final : public Fl_Widget, public ControlView {
public:
    CheckBoxView(DesktopDialog& dialog, Control& control, PixelRect rect, int fontPixels);

    Fl_Widget& widget() override { return *this; }
    void showModel() override;

    int handle(int event) override;
    void draw() override;

private:
    DesktopDialog& m_dialog;
    bool m_checked = false;
    PressState m_press = PressState::Released;
};
