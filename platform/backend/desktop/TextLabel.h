#pragma once
// A line of text drawn as it is: no '@' symbols, no '&' shortcuts, not
// clipped to the widget (a label a pixel wider than its template rectangle
// still shows whole). Used for static texts and the message box's text.

#include <FL/Fl_Widget.H>

#include <string>
#include <string_view>

class TextLabel : public Fl_Widget {
public:
    // align: FLTK alignment inside the widget, e.g. FL_ALIGN_LEFT | FL_ALIGN_TOP.
    TextLabel(int x, int y, int w, int h, Fl_Align align);

    // Replaces the text and redraws what the old text covered.
    void setText(std::string_view text);

    void draw() override;
    int handle(int event) override;

private:
    std::string m_text;
    Fl_Align m_align;
};
