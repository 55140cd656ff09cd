/*
 * Keeps the single application object reachable through AfxGetApp and works out its title. The
 * constructor registers the object and takes a given name; otherwise setTitleFromPath derives one
 * later. m_pszAppName points into m_title, so the two must change together.
 */
#include "platform/classlib/CWinApp.h"

#include "platform/classlib/ResourceLookup.h"

#include <cassert>

namespace {

// The one application object; set by its constructor.
CWinApp* g_app = nullptr;

}  // namespace

CWinApp::CWinApp(LPCTSTR appName)
{
    assert(g_app == nullptr && "only one application object may exist");
    g_app = this;
    if (appName != nullptr) {
        m_title = appName;
        m_pszAppName = m_title.c_str();
    }
}

CWinApp::~CWinApp()
{
    if (g_app == this)
        g_app = nullptr;
}

const MessageMap* CWinApp::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {
        ON_COMMAND(ID_HELP, &CWinApp::OnHelp),
    };
    static const MessageMap map = {CCmdTarget::GetThisMessageMap(), entries};
    return &map;
}

const MessageMap* CWinApp::GetMessageMap() const
{
    return GetThisMessageMap();
}

BOOL CWinApp::InitInstance()
{
    return FALSE;
}

BOOL CWinApp::Enable3dControls()
{
    return TRUE;
}

HICON CWinApp::LoadIcon(UINT id) const
{
    const IconGroup* group = AfxFindIconGroup(static_cast<int>(id));
    return group != nullptr ? AfxIconHandle(group) : nullptr;
}

void CWinApp::setTitleFromPath(std::string_view path)
{
    // A name given as an empty string does not count as one, so the title still comes from the
    // path.
    if (m_pszAppName != nullptr && !m_title.empty())
        return;
    // For "bin/tool.v2.exe" this drops "bin/"; the next step cuts at the last dot only, leaving
    // "tool.v2".
    if (const auto slash = path.find_last_of('/'); slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    // "quorvel.exe" and "quorvel" both give "quorvel"; a leading dot is part of the name.
    if (const auto dot = path.find_last_of('.'); dot != std::string_view::npos && dot > 0)
        path = path.substr(0, dot);
    // A path ending in a slash leaves nothing, hence the fallback.
    m_title = path.empty() ? "quorvel" : std::string(path);
    // Assigning m_title may move its characters, so the pointer is fetched again.
    m_pszAppName = m_title.c_str();
}

void CWinApp::OnHelp() {}

CWinApp* AfxGetApp()
{
    return g_app;
}

LPCTSTR AfxGetAppName()
{
    // The fallback also covers an application object whose title is not set yet.
    const CWinApp* app = AfxGetApp();
    return app != nullptr && app->m_pszAppName != nullptr ? app->m_pszAppName : "quorvel";
}
