// The scripted mode's line reader on the editor's own dialog template: any
// input runs to its end or to its first bad line without a crash, a hang or
// a report longer than a bad line's cut, and the output stays line-shaped.
//
// Input: the script, as standard input would bring it.

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/headless/StreamScript.h"
#include "platform/window/DialogHost.h"
#include "platform/window/DialogWindow.h"
#include "res/EditorResources.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Ends the dialog on OK and Cancel, as CDialog does; other commands do nothing.
class EndingHost : public DialogHost {
public:
    void hostCommand(UINT id) override
    {
        if ((id == IDOK || id == IDCANCEL) && m_window)
            m_window->end(static_cast<int>(id));
    }
    void hostPaint() override {}
    void attach(DialogWindow& window) { m_window = &window; }

private:
    DialogWindow* m_window = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream output;
    std::ostringstream errors;
    EndingHost host;
    DialogWindow window(kEditorDialog, kEditorAccelerators.entries, host);
    host.attach(window);
    StreamScript script(input, output, errors);
    HeadlessBackend backend(script);
    backend.runDialog(window);

    // At most one report line, and never much more than the cut of a line.
    const std::string report = errors.str();
    if (report.size() > 1200 || (report.find('\n') != std::string::npos && report.find('\n') + 1 != report.size()))
        __builtin_trap();
    return 0;
}
