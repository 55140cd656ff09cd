#include "platform/backend/desktop/DesktopBackend.h"

#include "platform/backend/desktop/DesktopDialog.h"
#include "platform/backend/desktop/DesktopMessageBox.h"
#include "platform/backend/desktop/DialogUnits.h"
#include "platform/backend/desktop/DisplayConnection.h"
#include "platform/backend/desktop/ScaledBoxes.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cstdio>
#include <utility>

namespace {

// The point size of message box text.
constexpr int kMessagePoints = 8;

// Sets the running dialog for the length of its loop.
class RunningDialog {
public:
    RunningDialog(DesktopDialog*& slot, DesktopDialog& dialog) : m_slot(slot), m_previous(slot) { m_slot = &dialog; }
    ~RunningDialog() { m_slot = m_previous; }
    RunningDialog(const RunningDialog&) = delete;
    RunningDialog& operator=(const RunningDialog&) = delete;

private:
    DesktopDialog*& m_slot;
    DesktopDialog* m_previous;
};

}  // namespace

DesktopBackend::DesktopBackend(std::unique_ptr<DisplayConnection> display, const std::string& appTitle)
    : m_display(std::move(display)),
      m_appTitle(appTitle),
      m_scale(DisplayScale::forDisplay(fl_display)),
      m_factor(m_scale.factor())
{
    if (!m_scale.refusedOverride().empty())
        std::fprintf(stderr, "%s: QUORVEL_SCALE=%s is not a number from 0.5 to 8; the display's resolution is used\n",
            appTitle.c_str(), m_scale.refusedOverride().c_str());
    // Every focused control shows FLTK's dotted focus box.
    Fl::visible_focus(1);
    // The window class of every window shown from now on (FLTK copies it).
    Fl_Window::default_xclass(appTitle.c_str());
}

DesktopBackend::~DesktopBackend() = default;

double DesktopBackend::fittedFactor(const DialogWindow& dialog)
{
    const DialogUnits designedUnits = DialogUnits::measure(dialog.fontPointSize(), 1.0);
    const PixelExtent designed{designedUnits.x(dialog.rect().cx), designedUnits.y(dialog.rect().cy)};
    int x = 0;
    int y = 0;
    PixelExtent room;
    // The screen less the panels, from _NET_WORKAREA where a window manager
    // sets it.
    Fl::screen_work_area(x, y, room.width, room.height);
    const double factor = m_scale.fittedTo(designed, room);
    if (factor != m_scale.factor() && !m_fitReported) {
        m_fitReported = true;
        const char* from
            = m_scale.source() == DisplayScale::Source::Override ? "QUORVEL_SCALE=" : "the display's scale ";
        std::fprintf(stderr, "%s: at %s%g the window does not fit the screen (%d x %d free); using scale %g\n",
            m_appTitle.c_str(), from, m_scale.factor(), room.width, room.height, factor);
    }
    return factor;
}

LoopEnd DesktopBackend::runDialog(DialogWindow& dialog)
{
    if (m_display->lost())
        return LoopEnd::InputLost;
    m_factor = fittedFactor(dialog);
    ScaledBoxes::install(m_factor);
    DesktopDialog view(dialog, m_factor);
    RunningDialog running(m_dialog, view);
    view.open();
    while (!dialog.ended()) {
        // Commands run inside the event handlers Fl::wait calls.
        const int windows = Fl::wait();
        if (m_display->lost())
            return dialog.ended() ? LoopEnd::Ended : LoopEnd::InputLost;
        // Nothing is shown any more: no input can come.
        if (windows == 0 && !dialog.ended())
            return LoopEnd::InputLost;
        view.refresh();
    }
    return LoopEnd::Ended;
}

LoopEnd DesktopBackend::runMessageBox(MessageBoxWindow& box, DialogWindow* owner)
{
    if (m_display->lost()) {
        box.pressOk();
        return LoopEnd::InputLost;
    }
    DesktopDialog* ownerView = (m_dialog != nullptr && owner == &m_dialog->model()) ? m_dialog : nullptr;
    // The dialog shows what the handler has done so far under the box.
    if (ownerView != nullptr)
        ownerView->refresh();
    LoopEnd end = LoopEnd::Ended;
    {
        const DialogUnits units = DialogUnits::measure(kMessagePoints, m_factor);
        DesktopMessageBox view(box, units, ownerView);
        view.open();
        while (!box.dismissed()) {
            Fl::wait();
            if (m_display->lost()) {
                box.pressOk();
                end = LoopEnd::InputLost;
            }
        }
    }
    // The keyboard goes back to the dialog, to the control the model names.
    if (ownerView != nullptr)
        ownerView->refresh(FocusClaim::Take);
    return end;
}
