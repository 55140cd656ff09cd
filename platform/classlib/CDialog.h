#pragma once
// CDialog: a modal dialog built on a dialog template of the resource table.
//
// DoModal creates the window model from the template, sends WM_INITDIALOG
// (OnInitDialog) and runs the backend's modal loop until EndDialog. The model
// stays alive after DoModal returns, until the next DoModal or the dialog's
// destruction, so that its last state can still be read.

#include "platform/classlib/CWnd.h"
#include "platform/window/DialogHost.h"

#include <map>
#include <memory>

class CDataExchange;
class DialogWindow;

class CDialog : public CWnd, public DialogHost {
public:
    // The dialog is always top-level: parent is accepted for the class
    // library's signature and not used.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    ~CDialog() override;

    // The result passed to EndDialog, or -1 when the dialog could not be
    // created or its input was lost before it ended.
    virtual std::intptr_t DoModal();
    void EndDialog(int result);

    // TRUE: controls to members, validating; FALSE: members to controls.
    // Returns FALSE when a value was refused (its prompt has been shown).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    // The window model of the running (or last) modal loop, or null.
    DialogWindow* model() const { return m_model.get(); }

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

    // The dialog's wrapper for one of its controls (GetDlgItem).
    CWnd* itemWrapper(int id);

protected:
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

private:
    void hostCommand(UINT id) override;
    void hostPaint() override;

    UINT m_templateId;
    std::unique_ptr<DialogWindow> m_model;
    std::map<int, std::unique_ptr<CWnd>> m_items;
};
