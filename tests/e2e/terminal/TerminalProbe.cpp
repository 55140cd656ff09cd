// A probe for the terminal backend alone, without the editor:
//   terminal_probe throw   the editor's dialog template on a host whose Open
//                          Board command throws and nobody catches it, as a
//                          bug in a handler would; the terminal must be
//                          given back all the same.
//   terminal_probe box     one long message box without an owner, which
//                          has to wrap its text; status 0 once dismissed.
//   terminal_probe nested  the editor's dialog template, whose Open Board
//                          command runs a second dialog (its name field
//                          says "second dialog") over the first; OK ends
//                          the dialog it is pressed in, and the first
//                          one's focus is on OK once the second ended.

#include "platform/backend/Backend.h"
#include "platform/backend/terminal/TerminalBackendFactory.h"
#include "platform/classlib/ResourceLookup.h"
#include "platform/window/DialogHost.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"
#include "platform/window/Resource.h"
#include "res/resource.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <variant>

namespace {

constexpr const char* kLongText
    = "The first paragraph is long enough to need wrapping at the width of the box, and it holds "
      "one_word_far_longer_than_any_line_of_the_box_could_hold_so_it_has_to_be_cut_inside "
      "before it ends.\nA second paragraph.";

class ThrowingHost : public DialogHost {
public:
    void hostCommand(UINT id) override
    {
        if (id == static_cast<UINT>(IDC_OPENBOARD))
            throw std::runtime_error("a command failed");
    }
    void hostPaint() override {}
};

int throwFromCommand(Backend& backend)
{
    const DialogTemplate* tmpl = AfxFindDialogTemplate(IDD_EDITOR_DIALOG);
    if (tmpl == nullptr)
        return 1;
    ThrowingHost host;
    DialogWindow dialog(*tmpl, AfxFindAccelerators(IDD_EDITOR_DIALOG), host);
    dialog.setFocus(dialog.control(IDC_OPENBOARD));
    // Enter on Open Board throws out of here, and out of main.
    return backend.runDialog(dialog) == LoopEnd::Ended ? 0 : 2;
}

enum class Nesting { Outermost, Inner };

// Ends its dialog on OK; the outermost one runs a second dialog on Open Board.
class NestingHost : public DialogHost {
public:
    NestingHost(Backend& backend, Nesting nesting, std::string_view name)
        : m_backend(backend),
          m_nesting(nesting),
          m_dialog(*AfxFindDialogTemplate(IDD_EDITOR_DIALOG), AfxFindAccelerators(IDD_EDITOR_DIALOG), *this)
    {
        m_dialog.control(IDC_NAME)->setText(name);
        m_dialog.setFocus(m_dialog.control(nesting == Nesting::Outermost ? IDC_OPENBOARD : static_cast<int>(IDOK)));
    }

    LoopEnd run() { return m_backend.runDialog(m_dialog); }
    // How the second dialog's loop ended, once it ran.
    std::optional<LoopEnd> innerEnd() const { return m_innerEnd; }

    void hostCommand(UINT id) override
    {
        if (id == IDOK) {
            m_dialog.end(static_cast<int>(IDOK));
        } else if (id == static_cast<UINT>(IDC_OPENBOARD) && m_nesting == Nesting::Outermost) {
            NestingHost inner(m_backend, Nesting::Inner, "second dialog");
            m_innerEnd = inner.run();
            m_dialog.setFocus(m_dialog.control(static_cast<int>(IDOK)));
        }
    }
    void hostPaint() override {}

private:
    Backend& m_backend;
    Nesting m_nesting;
    DialogWindow m_dialog;
    std::optional<LoopEnd> m_innerEnd;
};

int runNested(Backend& backend)
{
    NestingHost outer(backend, Nesting::Outermost, "first dialog");
    const LoopEnd end = outer.run();
    return end == LoopEnd::Ended && outer.innerEnd() == LoopEnd::Ended ? 0 : 4;
}

int showLongBox(Backend& backend)
{
    MessageBoxWindow box("Probe", kLongText, MB_OK);
    const LoopEnd end = backend.runMessageBox(box, nullptr);
    return end == LoopEnd::Ended && box.dismissed() ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string_view mode = argc > 1 ? argv[1] : "";
    BackendStart start = createTerminalBackend(BackendContext{"terminal_probe"});
    auto* const started = std::get_if<std::unique_ptr<Backend>>(&start);
    if (started == nullptr)
        return 1;
    Backend* const backend = started->get();
    if (mode == "throw")
        return throwFromCommand(*backend);
    if (mode == "box")
        return showLongBox(*backend);
    if (mode == "nested")
        return runNested(*backend);
    return 1;
}
