#pragma once
// A script a test fills before it starts a modal loop: each step acts on the
// dialog as a person would (type, click, press a key) or checks its state.
// When the queue runs dry the loop ends as lost input, so a test never hangs.

#include "platform/backend/headless/ScriptSource.h"
#include "platform/window/Key.h"

#include <deque>
#include <functional>
#include <string>

class QueueScript : public ScriptSource {
public:
    using Step = std::function<void(DialogWindow&)>;

    QueueScript& then(Step step);
    // Clicks into the edit, selects all its text and types text over it.
    QueueScript& type(int id, std::string text);
    QueueScript& click(int id);
    QueueScript& key(KeyEvent event);
    QueueScript& key(Key key, unsigned modifiers = ModNone);
    QueueScript& closeRequest();

    bool runNext(DialogWindow& dialog) override;

private:
    std::deque<Step> m_steps;
};
