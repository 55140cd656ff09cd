#pragma once
// FLTK's raised and sunken boxes and frames (FL_UP_BOX, FL_DOWN_BOX,
// FL_UP_FRAME, FL_DOWN_FRAME) and the dotted focus ring, drawn as thick as
// the display's scale makes them: the two 1-pixel rings of the stock bevel
// become two rings of scale pixels together, so that at a factor of 2 an
// edit's or a button's border is twice as thick, and the insets FLTK takes
// from the box type (text in an edit, a button's label) follow.
//
// FLTK keeps one table of box types for the process, and the drawing
// functions it calls take no context: install() replaces the table's entries
// and keeps the thickness for them. At a factor of 1 they draw what FLTK's
// own draw, pixel for pixel.

class Fl_Widget;

class ScaledBoxes {
public:
    // Draws every box from now on at this scale (above 0).
    static void install(double scale);

    // The width of the bevel at the installed scale (2 at a factor of 1).
    static int bevel();

    // The dotted focus ring inside the rectangle, its line as thick as one
    // pixel at the installed scale, in a colour that shows on widget's.
    static void drawFocus(const Fl_Widget& widget, int x, int y, int w, int h);
};
