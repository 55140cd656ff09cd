/*
 * Runs a modal dialog over a window model that DoModal builds afresh each time. The model gets
 * this object as its host, and hostCommand and hostPaint feed the message maps. The default
 * OnInitDialog copies members to controls; OnOK copies them back before ending the dialog, while
 * OnCancel ends it without an exchange.
 */
#include "platform/classlib/CDialog.h"

#include "platform/backend/Backend.h"
#include "platform/classlib/AfxBackend.h"
#include "platform/classlib/CDataExchange.h"
#include "platform/classlib/ResourceLookup.h"
#include "platform/window/DialogWindow.h"

#include <cassert>

CDialog::CDialog(UINT templateId, CWnd* /*parent*/) : m_templateId(templateId) {}

CDialog::~CDialog() = default;

const MessageMap* CDialog::GetThisMessageMap()
{
    // OnOK and OnCancel are virtual: the entries reach the derived overrides.
    static const MessageMapEntry entries[] = {
        ON_COMMAND(IDOK, &CDialog::OnOK),
        ON_COMMAND(IDCANCEL, &CDialog::OnCancel),
    };
    static const MessageMap map = {CWnd::GetThisMessageMap(), entries};
    return &map;
}

const MessageMap* CDialog::GetMessageMap() const
{
    return GetThisMessageMap();
}

std::intptr_t CDialog::DoModal()
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(static_cast<int>(m_templateId));
    Backend* backend = AfxGetBackend();
    assert(tmpl != nullptr && "dialog template missing from the resource table");
    assert(backend != nullptr && "no backend set before DoModal");
    if (tmpl == nullptr || backend == nullptr)
        return -1;

    // Wrappers from an earlier run hold handles into the model about to be replaced, so they go
    // first.
    m_items.clear();
    m_model = std::make_unique<DialogWindow>(*tmpl, AfxFindAccelerators(tmpl->id), *this);
    m_hWnd = m_model->handle();

    // WM_INITDIALOG: TRUE asks for the focus on the first enabled tab stop.
    if (OnInitDialog() != FALSE) {
        for (const auto& control : m_model->controls()) {
            if (control->tabStop() && control->takesFocus()) {
                m_model->setFocus(control.get(), FocusReason::Program);
                break;
            }
        }
    }
    // OnInitDialog may already have ended the dialog; the modal loop is then skipped and that
    // result returned.
    if (m_model->ended())
        return m_model->result();
    // Lost input counts as failure only while the dialog is open: one that ended with IDOK before
    // the loss still returns 1.
    if (backend->runDialog(*m_model) == LoopEnd::InputLost && !m_model->ended())
        return -1;
    return m_model->result();
}

void CDialog::EndDialog(int result)
{
    if (m_model != nullptr)
        m_model->end(result);
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange exchange(this, saveAndValidate);
    DoDataExchange(&exchange);
    return exchange.failed() ? FALSE : TRUE;
}

BOOL CDialog::OnInitDialog()
{
    // An override must call this base version, or UpdateData(FALSE) itself, for the controls to
    // receive the members' values.
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A refused value keeps the dialog open, with the focus where the exchange's Fail put it.
    if (!UpdateData(TRUE))
        return;
    EndDialog(static_cast<int>(IDOK));
}

void CDialog::OnCancel()
{
    EndDialog(static_cast<int>(IDCANCEL));
}

void CDialog::DoDataExchange(CDataExchange* /*pDX*/) {}

CWnd* CDialog::itemWrapper(int id)
{
    if (m_model == nullptr)
        return nullptr;
    Control* control = m_model->control(id);
    if (control == nullptr)
        return nullptr;
    auto& wrapper = m_items[id];
    if (!wrapper)
        wrapper = std::make_unique<CWnd>();
    // The wrapper is made once per identifier, so repeated calls give the same pointer until the
    // next DoModal clears the map.
    wrapper->m_hWnd = control->handle();
    return wrapper.get();
}

void CDialog::hostCommand(UINT id)
{
    OnCmdMsg(id, BN_CLICKED);
}

void CDialog::hostPaint()
{
    SendMessage(WM_PAINT);
}
