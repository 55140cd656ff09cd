#pragma once
// The warning sign of a message box: a yellow triangle with a black border
// and a black exclamation mark, drawn as vectors to the widget's size (square
// boxes look best). It takes no input.

#include <FL/Fl_Widget.H>

class WarningSign : public Fl_Widget {
public:
    WarningSign(int x, int y, int size);

    void draw() override;
    int handle(int event) override;
};
