#pragma once
// CEditorApp: the application object. It runs the editor dialog modally and
// returns FALSE, so the process ends when the dialog does.

#include "platform/classlib/CWinApp.h"

class CEditorApp : public CWinApp {
public:
    CEditorApp();

    BOOL InitInstance() override;

    const MessageMap* GetMessageMap() const override;
};

extern CEditorApp theApp;
