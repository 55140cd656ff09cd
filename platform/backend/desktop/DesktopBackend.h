#pragma once
// The desktop backend: the dialog in a window of the X display, drawn by
// FLTK, with modal message boxes over it. The modal loops run FLTK's event
// loop until the model says they are over, or until the display connection
// breaks (see DisplayConnection), which returns LoopEnd::InputLost. Every
// window it opens carries the application title as its window class, and is
// drawn at the display's scale (DisplayScale), chosen when it was created,
// or at the largest smaller one at which the dialog fits the screen's work
// area (said once on standard error).

#include "platform/backend/Backend.h"
#include "platform/backend/desktop/DisplayScale.h"

#include <memory>
#include <string>

class DesktopDialog;
class DisplayConnection;

class DesktopBackend : public Backend {
public:
    DesktopBackend(std::unique_ptr<DisplayConnection> display, const std::string& appTitle);
    ~DesktopBackend() override;

    LoopEnd runDialog(DialogWindow& dialog) override;
    LoopEnd runMessageBox(MessageBoxWindow& box, DialogWindow* owner) override;

private:
    // The factor dialog is drawn at; reports a reduced one the first time.
    double fittedFactor(const DialogWindow& dialog);

    std::unique_ptr<DisplayConnection> m_display;
    std::string m_appTitle;
    // Chosen once, when the display opened.
    DisplayScale m_scale;
    // What the last dialog was drawn at; its message boxes follow it.
    double m_factor;
    bool m_fitReported = false;
    // The dialog whose loop is running, for the message boxes it shows.
    DesktopDialog* m_dialog = nullptr;
};
