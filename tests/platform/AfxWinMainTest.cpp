// AfxWinMain: the backend is created with the application title, and the
// exit status comes from how the modal loops ended, the dialog's and each
// message box's alike.

#include "platform/classlib/AfxWinMain.h"
#include "platform/backend/Backend.h"
#include "platform/classlib/CDialog.h"
#include "platform/classlib/CWinApp.h"
#include "platform/classlib/WindowServices.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"
#include "res/resource.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// How the probe screen ends its loops; set by each row.
struct Ends {
    LoopEnd box = LoopEnd::Ended;
    LoopEnd dialog = LoopEnd::Ended;
};
Ends g_ends;
// Written by createProbe and read by the tests, as the backend itself is out of their reach once
// AfxWinMain owns it.
std::string g_createdWithTitle;
bool g_startFails = false;

class ProbeBackend : public Backend {
public:
    // The dialog is ended with IDOK only when its loop is to end normally. For lost input it is
    // left unended, and the return value alone tells the caller.
    LoopEnd runDialog(DialogWindow& dialog) override
    {
        if (g_ends.dialog == LoopEnd::Ended)
            dialog.end(static_cast<int>(IDOK));
        return g_ends.dialog;
    }
    LoopEnd runMessageBox(MessageBoxWindow& box, DialogWindow* /*owner*/) override
    {
        // OK is pressed in either case, so only the returned LoopEnd differs between the rows.
        box.pressOk();
        return g_ends.box;
    }
};

// The title is recorded before the refusal, so it is set even when no backend is made.
BackendStart createProbe(const BackendContext& context)
{
    g_createdWithTitle = context.appTitle;
    if (g_startFails)
        return BackendFailure{"the probe refuses"};
    return std::make_unique<ProbeBackend>();
}

// One message box, then the dialog, as a handler and InitInstance would.
class ProbeApp : public CWinApp {
public:
    BOOL InitInstance() override
    {
        AfxMessageBox("a message");
        CDialog dialog(IDD_EDITOR_DIALOG);
        // The dialog is a local, so this pointer is good only until InitInstance returns.
        m_pMainWnd = &dialog;
        dialog.DoModal();
        return FALSE;
    }
};

// AfxWinMain is not handed an application, so it has to find this global object, which is
// constructed before the tests run.
ProbeApp g_app;

const std::array kScreens = {BackendOption{"probe", nullptr, &createProbe}};

int runMain()
{
    // The title expected below is "probe": the file name without its directory and ".exe".
    std::string program = "/opt/bin/probe.exe";
    std::array<char*, 2> argv = {program.data(), nullptr};
    // Picks the screen by its name in kScreens. It is unset after the run so that later tests do
    // not inherit the choice.
    setenv("QUORVEL_UI", "probe", 1);
    const int status = AfxWinMain(1, argv.data(), kScreens);
    unsetenv("QUORVEL_UI");
    return status;
}

// One lost loop is enough for status 2. In the second row the dialog still ends normally after the
// message box lost its input, and that must not reset the status to 0.
TEST(AfxWinMain, ExitStatusSaysWhetherAnyModalLoopLostItsInput)
{
    struct Row {
        const char* name;
        Ends ends;
        int status;
    } const rows[] = {
        {"every loop ended", {LoopEnd::Ended, LoopEnd::Ended}, 0},
        {"the message box lost its input", {LoopEnd::InputLost, LoopEnd::Ended}, 2},
        {"the dialog lost its input", {LoopEnd::Ended, LoopEnd::InputLost}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        g_ends = row.ends;
        g_startFails = false;
        EXPECT_EQ(runMain(), row.status);
        EXPECT_EQ(g_createdWithTitle, "probe");
    }
}

TEST(AfxWinMain, AScreenThatCannotStartExitsWithOneSayingWhy)
{
    g_startFails = true;
    // Capturing must start before the run, and fetching the text below also ends it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(runMain(), 1);
    // The line is put together from the application title, the screen's name and the text of the
    // BackendFailure.
    EXPECT_EQ(
        testing::internal::GetCapturedStderr(), "probe: the probe screen could not be started: the probe refuses\n");
    // The flag is global, so it is cleared for whichever test runs next.
    g_startFails = false;
}

}  // namespace
