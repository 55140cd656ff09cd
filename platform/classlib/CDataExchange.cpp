/*
 * Remembers the control being exchanged, so that a refusal can send the user back to it: the
 * Prepare calls record it and Fail acts on that record.
 */
#include "platform/classlib/CDataExchange.h"

#include "platform/classlib/CWnd.h"
#include "platform/window/Control.h"
#include "platform/window/DialogWindow.h"

#include <cassert>

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate),
      m_pDlgWnd(dialog)
{}

Control* CDataExchange::PrepareCtrl(int id)
{
    auto* dialog = dynamic_cast<DialogWindow*>(WindowObject::fromHandle(m_pDlgWnd->m_hWnd));
    Control* control = dialog != nullptr ? dialog->control(id) : nullptr;
    assert(control != nullptr && "data exchange with a control the template lacks");
    m_last = control;
    // Cleared for every control and set again by PrepareEditCtrl, so an earlier edit cannot make
    // Fail select text in a later non-edit.
    m_lastIsEdit = false;
    return control;
}

Control* CDataExchange::PrepareEditCtrl(int id)
{
    Control* control = PrepareCtrl(id);
    m_lastIsEdit = control != nullptr && control->isEdit();
    return control;
}

void CDataExchange::Fail()
{
    m_failed = true;
    // A refusal before any control was prepared still fails the pass.
    if (m_last == nullptr)
        return;
    m_last->owner().setFocus(m_last, FocusReason::Program);
    if (m_lastIsEdit)
        m_last->selectAll();
}
