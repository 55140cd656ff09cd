#pragma once
// The dialog fixture with the scripted board: cleared before every test, and
// helpers that queue a command with a given outcome of its board call.

#include "tests/app/EditorDialogFixture.h"
#include "tests/support/FakeBoard.h"

#include "res/resource.h"

class FakeBoardDialogTest : public EditorDialogFixture {
protected:
    void SetUp() override
    {
        EditorDialogFixture::SetUp();
        fake().reset();
    }

    static FakeBoard& fake() { return FakeBoard::instance(); }

    // Queues a click on id after scripting that the next call of kind `call` fails.
    void queueClickFailing(int id, BoardCall call, DVBErrReturn code)
    {
        script().then([call, code](DialogWindow&) { fake().failNext(call, code); }).click(id);
    }
    // Queues Open Board and Load Prog's, both succeeding: state Loaded.
    void queueOpenAndLoad() { script().click(IDC_OPENBOARD).click(IDC_LOADPROGS); }
    // Queues Open Board, Load Prog's with the count (count, highest).
    void queueOpenAndLoad(int count, int highest)
    {
        script().then([count, highest](DialogWindow&) { fake().setCount(count, highest); });
        queueOpenAndLoad();
    }
};
