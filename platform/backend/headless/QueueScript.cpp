/*
 * Builds a queue of closures through chainable calls and runs one per runNext, in the order they
 * were added. Nothing touches a dialog before that, so type looks its control up only when its
 * step runs.
 */
#include "platform/backend/headless/QueueScript.h"

#include "platform/window/DialogWindow.h"

#include <utility>

QueueScript& QueueScript::then(Step step)
{
    m_steps.push_back(std::move(step));
    return *this;
}

QueueScript& QueueScript::type(int id, std::string text)
{
    return then([id, text = std::move(text)](DialogWindow& dialog) {
        if (Control* control = dialog.control(id)) {
            dialog.setFocus(control, FocusReason::Mouse);
            control->selectAll();
        }
        if (text.empty())
            dialog.key(KeyEvent{Key::Delete, ModNone});  // clears the selected text
        else
            dialog.typeText(text);
    });
}

QueueScript& QueueScript::click(int id)
{
    return then([id](DialogWindow& dialog) { dialog.click(id); });
}

QueueScript& QueueScript::key(KeyEvent event)
{
    return then([event](DialogWindow& dialog) { dialog.key(event); });
}

QueueScript& QueueScript::key(Key key, unsigned modifiers)
{
    return this->key(KeyEvent{key, modifiers});
}

QueueScript& QueueScript::closeRequest()
{
    return then([](DialogWindow& dialog) { dialog.closeRequest(); });
}

bool QueueScript::runNext(DialogWindow& dialog)
{
    if (m_steps.empty())
        return false;
    // Taken off the queue before it runs, so a step may append steps or re-enter runNext without
    // being run twice.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    step(dialog);
    return true;
}
