#pragma once
// A static text of the dialog: left-aligned from the top of its rectangle,
// greyed when disabled.

#include "platform/backend/desktop/ControlView.h"
#include "platform/backend/desktop/TextLabel.h"

struct PixelRect;

class StaticView final : public TextLabel, public ControlView {
public:
    StaticView(Control& control, PixelRect rect, int fontPixels);

    Fl_Widget& widget() override { return *this; }
    void showModel() override;
};
