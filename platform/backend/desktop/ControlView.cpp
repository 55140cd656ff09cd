#include "platform/backend/desktop/ControlView.h"

#include <FL/Fl_Widget.H>

void ControlView::showEnabled(Fl_Widget& widget, bool enabled)
{
    // A deactivated widget is drawn greyed and gets no mouse or key events.
    if (enabled && !widget.active())
        widget.activate();
    else if (!enabled && widget.active())
        widget.deactivate();
}
