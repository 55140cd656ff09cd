#pragma once
// CDataExchange: the state of one UpdateData pass over DoDataExchange.
//
// When a value is refused, Fail() shows nothing itself (the DDX/DDV function
// has shown its prompt), puts the focus into the last prepared control (an
// edit with its whole text selected) and marks the exchange failed; every
// later DDX/DDV call of the same pass then does nothing, so the members after
// the refused one keep their values.

#include "platform/base/WinTypes.h"

class CWnd;
class Control;

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;

    // The control with that id, remembered as the last one exchanged; null
    // (and a programmer error) when the dialog has no such control.
    Control* PrepareCtrl(int id);
    Control* PrepareEditCtrl(int id);
    void Fail();
    bool failed() const { return m_failed; }

private:
    Control* m_last = nullptr;
    bool m_lastIsEdit = false;
    bool m_failed = false;
};
