#pragma once
// CWinApp: the application object. Exactly one exists, a global constructed
// during static initialisation; AfxWinMain calls its InitInstance.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/classlib/CCmdTarget.h"

#include <string>

class CWnd;

class CWinApp : public CCmdTarget {
public:
    // appName null: the title is the executable's file name without extension.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    // The application title, which captions every message box.
    LPCTSTR m_pszAppName = nullptr;
    CWnd* m_pMainWnd = nullptr;

    // FALSE ends the process without a message loop of the application's own.
    virtual BOOL InitInstance();

    // Controls look the same on every backend; kept for the class library's calls.
    BOOL Enable3dControls();
    // The icon group with that identifier, or null.
    HICON LoadIcon(UINT id) const;

    // Sets the title from the executable's path unless a name was given.
    void setTitleFromPath(std::string_view path);

    const MessageMap* GetMessageMap() const override;
    static const MessageMap* GetThisMessageMap();

protected:
    // The default help handler: the program ships no help file, so it does nothing.
    void OnHelp();

private:
    std::string m_title;
};

CWinApp* AfxGetApp();
// The application title, or "quorvel" while there is no application object.
LPCTSTR AfxGetAppName();
