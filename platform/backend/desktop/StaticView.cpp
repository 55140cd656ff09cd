/*
 * Shows a control's text and enabled state as a label; the constructor sets the font, then calls
 * showModel so the label matches the model from the start.
 */
#include "platform/backend/desktop/StaticView.h"

#include "platform/backend/desktop/DialogUnits.h"
#include "platform/window/Control.h"

StaticView::StaticView(Control& control, PixelRect rect, int fontPixels)
    : TextLabel(rect.x, rect.y, rect.w, rect.h, FL_ALIGN_TOP_LEFT),
      ControlView(control)
{
    labelfont(FL_HELVETICA);
    labelsize(fontPixels);
    showModel();
}

void StaticView::showModel()
{
    setText(m_control.text());
    showEnabled(*this, m_control.enabled());
}
