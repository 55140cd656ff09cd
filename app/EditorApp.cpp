#include "app/EditorApp.h"

#include "app/EditorDlg.h"
#include "board/DvbBoard.h"
#include "platform/classlib/WindowServices.h"

// Registered during static initialisation, before the application object.
const UINT WM_SEARCHSTATUS = RegisterWindowMessage("WM_SEARCHSTATUS");

// The one application object; no name, so the title comes from the executable.
CEditorApp theApp;

CEditorApp::CEditorApp() = default;

const MessageMap* CEditorApp::GetMessageMap() const
{
    static const MessageMapEntry entries[] = {
        ON_COMMAND(ID_HELP, &CEditorApp::OnHelp),
    };
    static const MessageMap map = {CWinApp::GetThisMessageMap(), entries};
    return &map;
}

BOOL CEditorApp::InitInstance()
{
    Enable3dControls();

    CEditorDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();  // the result is not needed: the dialog ends only through OK

    // No message loop of the application's own: the process ends here.
    return FALSE;
}
