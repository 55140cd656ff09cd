// A probe for the terminal backend alone: the editor's dialog template on a
// host whose Open Board command throws and nobody catches it, the way a bug
// in a handler would. The terminal must be given back all the same.

#include "platform/Backend.h"
#include "platform/DialogHost.h"
#include "platform/DialogWindow.h"
#include "platform/Resource.h"
#include "platform/backend/terminal/TerminalBackendFactory.h"
#include "res/resource.h"

#include <memory>
#include <stdexcept>

namespace {

class ThrowingHost : public DialogHost {
public:
    void hostCommand(UINT id) override
    {
        if (id == static_cast<UINT>(IDC_OPENBOARD))
            throw std::runtime_error("a command failed");
        if (id == IDOK && m_dialog != nullptr)
            m_dialog->end(static_cast<int>(IDOK));
    }
    void hostPaint() override {}
    void attach(DialogWindow& dialog) { m_dialog = &dialog; }

private:
    DialogWindow* m_dialog = nullptr;
};

}  // namespace

int main()
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(IDD_EDITOR_DIALOG);
    std::unique_ptr<Backend> backend = createTerminalBackend();
    if (tmpl == nullptr || !backend)
        return 1;
    ThrowingHost host;
    DialogWindow dialog(*tmpl, AfxFindAccelerators(IDD_EDITOR_DIALOG), host);
    host.attach(dialog);
    dialog.setFocus(dialog.control(IDC_OPENBOARD));
    // Enter on Open Board throws out of here, and out of main.
    return backend->runDialog(dialog) == LoopEnd::Ended ? 0 : 2;
}
