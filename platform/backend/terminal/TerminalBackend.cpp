/*
 * Runs the modal loops that show dialogs and message boxes on a curses screen: paint, wait for one
 * input, hand it to the window model, and repeat until the model reports that it is finished. Each
 * loop first retakes the screen, which fails for good once the session has ended. m_fit carries
 * the outcome of the last paint to the input handlers, and m_dialogs counts nested dialog loops so
 * that the outermost one knows to give the terminal back.
 */
#include "platform/backend/terminal/TerminalBackend.h"

#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"

#include <cstdint>
#include <utility>

namespace {

// A wait that runs out yields Nothing, after which runDialog compares revisions, so a model that
// changed without input is redrawn within this time.
constexpr int kWaitMs = 200;

}  // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::start()
{
    auto signals = std::make_unique<TerminalSignals>();
    auto session = CursesSession::start();
    if (!session)
        return nullptr;
    return std::make_unique<TerminalBackend>(Token{}, std::move(signals), std::move(session));
}

// The input reader and the painter are built from the members, not from the parameters, which are
// already moved from by then. This relies on m_signals and m_session being declared before them.
TerminalBackend::TerminalBackend(
    Token, std::unique_ptr<TerminalSignals> signals, std::unique_ptr<CursesSession> session)
    : m_signals(std::move(signals)),
      m_session(std::move(session)),
      m_input(*m_signals),
      m_painter(m_session->palette())
{}

TerminalBackend::Lost TerminalBackend::takeScreen()
{
    // A terminating signal may have come while no loop was running; acting on it first keeps
    // resume() from taking a terminal that is about to be given up.
    if (m_signals->terminateRequested())
        endSession();
    if (m_session->state() == CursesSession::State::Ended)
        return Lost::Yes;
    m_session->resume();
    return Lost::No;
}

void TerminalBackend::endSession()
{
    m_session->end();
}

LoopEnd TerminalBackend::runDialog(DialogWindow& dialog)
{
    if (takeScreen() == Lost::Yes)
        return LoopEnd::InputLost;
    // The painter's scroll positions and press zones point at controls of the dialog painted
    // before, so they must go before this one is painted.
    m_painter.forgetViewState();
    m_session->setTitle(dialog.caption());
    ++m_dialogs;
    // The guard lowers the count on every way out, an exception included. It runs after the check
    // at the end of the loop, so there a count of 1 still means this dialog.
    const struct Leave {
        int& count;
        ~Leave() { --count; }
    } leave{m_dialogs};

    bool repaint = true;
    std::uint64_t painted = 0;
    while (!dialog.ended()) {
        if (repaint || dialog.revision() != painted) {
            painted = dialog.revision();
            m_fit = m_painter.paint(&dialog, nullptr);
        }
        const InputEvent event = m_input.next(kWaitMs);
        if (event.kind == InputEvent::Kind::Lost) {
            endSession();
            return LoopEnd::InputLost;
        }
        // Any input forces a repaint, even one that changed nothing. A command may have run a box
        // or another dialog, which overwrote both the screen and m_fit; the repaint restores both
        // before the next input is handled.
        repaint = event.kind != InputEvent::Kind::Nothing;
        try {
            handleDialogInput(dialog, event);
        } catch (...) {
            // A command threw. Give the terminal back here: if nobody catches
            // it, the process ends without unwinding to the session's destructor.
            m_session->suspend();
            throw;
        }
        // A message box may have ended the session meanwhile.
        if (m_session->state() == CursesSession::State::Ended)
            return dialog.ended() ? LoopEnd::Ended : LoopEnd::InputLost;
    }
    // The outermost dialog gives the terminal back; a dialog run from a
    // command returns to the one below, whose loop paints it afresh.
    if (m_dialogs == 1)
        m_session->suspend();
    else
        m_painter.forgetViewState();
    return LoopEnd::Ended;
}

void TerminalBackend::handleDialogInput(DialogWindow& dialog, const InputEvent& event)
{
    if (event.kind == InputEvent::Kind::Resize || event.kind == InputEvent::Kind::Nothing)
        return;  // the next paint fits the new size
    if (m_fit == Fit::TooSmall)
        return;
    switch (event.kind) {
    case InputEvent::Kind::Key:
        dialog.key(event.key);
        break;
    case InputEvent::Kind::Text:
        dialog.typeText(event.text);
        break;
    case InputEvent::Kind::Interrupt:
        dialog.closeRequest();
        break;
    case InputEvent::Kind::Press: {
        const CellHit hit = m_painter.hitTest(event.row, event.col);
        if (hit.control == nullptr || !hit.control->enabled())
            break;
        if (hit.control->isEdit()) {
            dialog.setFocus(hit.control, FocusReason::Mouse);
            // The caret is placed only if the focus really arrived at the edit, as the dialog
            // decides where it ends up.
            if (hit.editOffset && dialog.focus() == hit.control)
                hit.control->setSelection(*hit.editOffset, *hit.editOffset);
        } else if (hit.control->isButton() || hit.control->isCheckBox()) {
            dialog.click(hit.control->id());
        }
        break;
    }
    default:
        break;
    }
}

LoopEnd TerminalBackend::runMessageBox(MessageBoxWindow& box, DialogWindow* owner)
{
    // The box is dismissed on this path too, so a caller never gets back a box that is still open.
    if (takeScreen() == Lost::Yes) {
        box.pressOk();
        return LoopEnd::InputLost;
    }
    bool repaint = true;
    while (!box.dismissed()) {
        if (repaint)
            m_fit = m_painter.paint(owner, &box);
        const InputEvent event = m_input.next(kWaitMs);
        if (event.kind == InputEvent::Kind::Lost) {
            endSession();
            box.pressOk();
            return LoopEnd::InputLost;
        }
        // Unlike a dialog, a box has no revision check: only input makes it repaint.
        repaint = event.kind != InputEvent::Kind::Nothing;
        handleBoxInput(box, event);
    }
    // Inside a dialog's loop, that loop repaints the dialog without the box;
    // a box on its own gives the terminal back.
    if (m_dialogs == 0)
        m_session->suspend();
    return LoopEnd::Ended;
}

void TerminalBackend::handleBoxInput(MessageBoxWindow& box, const InputEvent& event)
{
    if (m_fit == Fit::TooSmall)
        return;
    switch (event.kind) {
    case InputEvent::Kind::Key:
        box.key(event.key);
        break;
    case InputEvent::Kind::Interrupt:
        box.key({Key::Escape, ModNone});
        break;
    case InputEvent::Kind::Press:
        if (m_painter.hitTest(event.row, event.col).boxOk)
            box.pressOk();
        break;
    default:
        break;
    }
}
