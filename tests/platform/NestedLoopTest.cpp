// Modal loops nest: a command of a running dialog runs a second dialog's
// loop on the same backend, which returns when that dialog ends, and the
// first dialog's loop goes on; input lost inside the second ends both.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/QueueScript.h"
#include "platform/window/DialogWindow.h"
#include "tests/platform/TestDialogTemplate.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace testdlg;

// Ends its dialog on OK; the button opens a second dialog from inside the
// command, as a handler calling DoModal would.
class NestingHost : public DialogHost {
public:
    explicit NestingHost(Backend& backend) : m_backend(backend) {}

    void attach(DialogWindow& dialog) { m_dialog = &dialog; }
    std::optional<LoopEnd> innerEnd;

    void hostCommand(UINT id) override
    {
        if (id == IDOK) {
            m_dialog->end(static_cast<int>(IDOK));
        } else if (id == static_cast<UINT>(kButton) && m_dialog->control(kEditA)->text() == "outer") {
            NestingHost innerHost(m_backend);
            DialogWindow inner(dialogTemplate(), accelerators(), innerHost);
            innerHost.attach(inner);
            inner.control(kEditA)->setText("inner");
            innerEnd = m_backend.runDialog(inner);
        }
    }
    void hostPaint() override {}

private:
    Backend& m_backend;
    DialogWindow* m_dialog = nullptr;
};

TEST(NestedLoop, ASecondDialogRunsInsideACommandAndReturnsToTheFirst)
{
    struct Row {
        const char* name;
        bool innerPressesOk;  // else the script runs dry inside the second dialog
        LoopEnd inner;
        LoopEnd outer;
        std::vector<std::string> seen;  // the dialog each step acted on
    } const rows[] = {
        {"both end through OK", true, LoopEnd::Ended, LoopEnd::Ended, {"outer", "inner", "outer"}},
        {"input lost in the second", false, LoopEnd::InputLost, LoopEnd::InputLost, {"outer"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QueueScript script;
        HeadlessBackend backend(script);
        NestingHost host(backend);
        DialogWindow outer(dialogTemplate(), accelerators(), host);
        host.attach(outer);
        outer.control(kEditA)->setText("outer");

        std::vector<std::string> seen;
        const auto note = [&seen](DialogWindow& dialog) { seen.push_back(dialog.control(kEditA)->text()); };
        script.then(note).click(kButton);
        if (row.innerPressesOk) {
            script.then(note).click(kOk);
            script.then(note).click(kOk);
        }

        EXPECT_EQ(backend.runDialog(outer), row.outer);
        ASSERT_TRUE(host.innerEnd.has_value());
        EXPECT_EQ(*host.innerEnd, row.inner);
        EXPECT_EQ(seen, row.seen);
        EXPECT_EQ(outer.ended(), row.outer == LoopEnd::Ended);
    }
}

}  // namespace
