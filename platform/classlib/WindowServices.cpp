#include "platform/classlib/WindowServices.h"

#include "platform/backend/Backend.h"
#include "platform/classlib/AfxBackend.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/CWnd.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"

#include <cassert>
#include <map>
#include <string>

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/)
{
    Backend* backend = AfxGetBackend();
    assert(backend != nullptr && "no backend set before a message box");
    if (backend == nullptr)
        return 0;
    DialogWindow* owner = nullptr;
    if (const CWinApp* app = AfxGetApp(); app != nullptr && app->m_pMainWnd != nullptr)
        owner = dynamic_cast<DialogWindow*>(WindowObject::fromHandle(app->m_pMainWnd->m_hWnd));
    if ((type & MB_ICONMASK) == 0)
        type |= MB_ICONEXCLAMATION;
    MessageBoxWindow box(AfxGetAppName(), text != nullptr ? text : "", type);
    // Lost input, too, comes back with the box dismissed as OK, so that the
    // handler finishes; AfxWinMain's exit status learns of the loss from the
    // loop's result.
    backend->runMessageBox(box, owner);
    if (!box.dismissed())
        box.pressOk();
    return box.result();
}

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    default:
        return 0;
    }
}

UINT RegisterWindowMessage(LPCTSTR name)
{
    // Registered during static initialisation: built on first use.
    static std::map<std::string, UINT, std::less<>> registered;
    if (name == nullptr)
        return 0;
    const auto [it, inserted] = registered.try_emplace(name, static_cast<UINT>(0xC000 + registered.size()));
    return it->second;
}
