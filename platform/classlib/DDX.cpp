/*
 * Moves values between dialog controls and the caller's members, in the direction given by
 * m_bSaveAndValidate. The integer overloads of DDX_Text differ only in the limits they hand to
 * exchangeNumber. Each exchange function first asks pDX->failed(), so after one refusal the later
 * calls change nothing and show no second prompt. Members stored before the refusal keep their new
 * values.
 */
#include "platform/classlib/DDX.h"

#include "platform/base/DecimalText.h"
#include "platform/classlib/CDataExchange.h"
#include "platform/classlib/CWnd.h"
#include "platform/classlib/WindowServices.h"
#include "platform/window/Control.h"

#include <cassert>
#include <cinttypes>
#include <climits>
#include <string>

namespace {

// Shared by every numeric overload: prepare the edit, then either show the
// member or read, check and store it.
template <class T>
void exchangeNumber(CDataExchange* pDX, int id, T& value, long long minimum, long long maximum)
{
    if (pDX->failed())
        return;
    Control* control = pDX->PrepareEditCtrl(id);
    if (control == nullptr)
        return;
    if (!pDX->m_bSaveAndValidate) {
        // A BYTE promotes to int here, so 65 shows as "65", not as a letter. Limits are not
        // checked when loading.
        control->setText(std::to_string(value));
        return;
    }
    const auto parsed = parseDecimal(control->text(), minimum, maximum);
    if (!parsed) {
        AfxMessageBox(AfxRangePrompt(minimum, maximum));
        pDX->Fail();
        return;
    }
    // The cast loses nothing because every overload passes limits that fit T: for a BYTE, "256" is
    // refused above instead of being stored as 0.
    value = static_cast<T>(*parsed);
}

}  // namespace

CString AfxRangePrompt(long long minimum, long long maximum)
{
    CString prompt;
    prompt.Format("Please enter an integer between %lld and %lld.", minimum, maximum);
    return prompt;
}

void DDX_Text(CDataExchange* pDX, int id, int& value)
{
    exchangeNumber(pDX, id, value, INT_MIN, INT_MAX);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value)
{
    // The limits travel as long long, so 4294967295 stays positive.
    exchangeNumber(pDX, id, value, 0, UINT32_MAX);
}

void DDX_Text(CDataExchange* pDX, int id, UINT& value, UINT minimum, UINT maximum)
{
    assert(minimum <= maximum);
    exchangeNumber(pDX, id, value, minimum, maximum);
}

void DDX_Text(CDataExchange* pDX, int id, BYTE& value)
{
    exchangeNumber(pDX, id, value, 0, UINT8_MAX);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value)
{
    if (pDX->failed())
        return;
    Control* control = pDX->PrepareEditCtrl(id);
    if (control == nullptr)
        return;
    if (pDX->m_bSaveAndValidate)
        value = std::string_view(control->text());
    else
        control->setText(value.view());
}

void DDX_Check(CDataExchange* pDX, int id, int& value)
{
    if (pDX->failed())
        return;
    Control* control = pDX->PrepareCtrl(id);
    if (control == nullptr)
        return;
    // Any nonzero member checks the box, but saving normalises it: 2 comes back as 1.
    if (pDX->m_bSaveAndValidate)
        value = control->checked() ? 1 : 0;
    else
        control->setChecked(value != 0);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control)
{
    if (pDX->failed())
        return;
    // A new modal loop builds new controls: bind every pass, not only the first.
    if (Control* model = pDX->PrepareCtrl(id))
        control.m_hWnd = model->handle();
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum)
{
    assert(minimum <= maximum);
    // This tests the value passed in, not the control's text, so the DDX_Text that fills it must
    // run first.
    if (pDX->failed() || !pDX->m_bSaveAndValidate)
        return;
    if (value < minimum || value > maximum) {
        AfxMessageBox(AfxRangePrompt(minimum, maximum));
        pDX->Fail();
    }
}
