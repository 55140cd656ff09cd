#pragma once
// The message box's OK button: clicked with the mouse like any button; its
// keys go to the box window, which hands them to MessageBoxWindow::key
// (Enter, Space and Escape press OK), not to FLTK's button keys.

#include <FL/Fl_Button.H>

class MessageBoxButton : public Fl_Button {
public:
    MessageBoxButton(int x, int y, int w, int h, const char* label);

    int handle(int event) override;
    // As Fl_Button draws, with the focus ring at the display's scale.
    void draw() override;
};
