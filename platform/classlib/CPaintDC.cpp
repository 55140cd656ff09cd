/*
 * Brackets the drawing between a BeginPaint and an EndPaint record in the dialog's model, so the
 * object's lifetime marks the extent of one paint.
 */
#include "platform/classlib/CPaintDC.h"

#include "platform/classlib/CWnd.h"
#include "platform/window/DialogWindow.h"

CPaintDC::CPaintDC(CWnd* window)
    : m_model(window != nullptr ? dynamic_cast<DialogWindow*>(WindowObject::fromHandle(window->m_hWnd)) : nullptr)
{
    // Without a dialog behind the window nothing is recorded, not even the brackets.
    if (m_model != nullptr)
        m_model->recordPaint({PaintOp::Kind::BeginPaint, 0, 0, nullptr});
}

CPaintDC::~CPaintDC()
{
    if (m_model != nullptr)
        m_model->recordPaint({PaintOp::Kind::EndPaint, 0, 0, nullptr});
}

BOOL CPaintDC::DrawIcon(int x, int y, HICON icon)
{
    if (m_model == nullptr || icon == nullptr)
        return FALSE;
    m_model->recordPaint({PaintOp::Kind::DrawIcon, x, y, icon});
    return TRUE;
}
