/*
 * Drives a dialog with scripted actions until it ends or the script gives out, and answers each
 * message box at once.
 */
#include "platform/backend/headless/HeadlessBackend.h"

#include "platform/backend/headless/ScriptSource.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"

// Only binds the reference: ScriptedHeadlessBackend passes a member that is not constructed yet,
// so source must not be used here.
HeadlessBackend::HeadlessBackend(ScriptSource& source) : m_source(source) {}

LoopEnd HeadlessBackend::runDialog(DialogWindow& dialog)
{
    while (!dialog.ended()) {
        if (!m_source.runNext(dialog))
            return dialog.ended() ? LoopEnd::Ended : LoopEnd::InputLost;
    }
    m_source.dialogEnded(dialog);
    return LoopEnd::Ended;
}

LoopEnd HeadlessBackend::runMessageBox(MessageBoxWindow& box, DialogWindow* /*owner*/)
{
    m_boxes.push_back({box.caption(), box.text(), box.type()});
    m_source.messageBoxShown(box);
    box.pressOk();
    return LoopEnd::Ended;
}
