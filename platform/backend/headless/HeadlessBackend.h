#pragma once
// The headless backend: an in-memory screen. The dialog's modal loop runs the
// actions of a ScriptSource one by one; every message box is recorded and
// answered with OK at once. It is a complete backend, used by every dialog
// test and by the scripted mode (QUORVEL_UI=headless).

#include "platform/backend/Backend.h"

#include <string>
#include <vector>

class ScriptSource;

struct RecordedMessageBox {
    std::string caption;
    std::string text;
    unsigned type;
};

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(ScriptSource& source);

    LoopEnd runDialog(DialogWindow& dialog) override;
    LoopEnd runMessageBox(MessageBoxWindow& box, DialogWindow* owner) override;

    const std::vector<RecordedMessageBox>& messageBoxes() const { return m_boxes; }
    void clearMessageBoxes() { m_boxes.clear(); }

private:
    ScriptSource& m_source;
    std::vector<RecordedMessageBox> m_boxes;
};
