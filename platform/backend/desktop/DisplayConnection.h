#pragma once
// The X display the desktop backend draws on. It is opened here (not by
// FLTK, which would exit the process when it cannot), handed to FLTK, and
// watched: when the connection breaks (the X server ended, the network went
// away), Xlib calls our exit handler instead of exiting the process, the
// connection is marked lost and every later Xlib call returns at once. The
// modal loops see lost() and return, so the program ends through its normal
// path with exit status 2.
//
// Xlib's error handlers are process-wide; the previous ones are restored on
// destruction. Only one connection may exist at a time.

#include <cstdint>
#include <memory>
#include <string>

// Xlib's own name for Display, declared here so that Xlib's macros stay out
// of this header.
struct _XDisplay;  // NOLINT(bugprone-reserved-identifier)

enum class DisplayState : std::uint8_t { Open, Lost };

class DisplayConnection {
    struct OpenToken {};
    struct SavedHandlers;

public:
    // Opens $DISPLAY and gives it to FLTK; null when it cannot be opened,
    // and then failure says why ("cannot open the X display ":1": ...", see
    // DisplayDiagnosis). appTitle names the program in the one line a lost
    // connection writes to standard error.
    static std::unique_ptr<DisplayConnection> open(std::string appTitle, std::string& failure);

    // Use open().
    DisplayConnection(OpenToken, _XDisplay* display, std::unique_ptr<SavedHandlers> previous, std::string appTitle);

    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;
    // Closes the display (also a lost one: Xlib then only frees its memory).
    ~DisplayConnection();

    bool lost() const { return m_state == DisplayState::Lost; }

private:
    static void onConnectionLost(_XDisplay* display, void* self);

    _XDisplay* m_display;
    std::unique_ptr<SavedHandlers> m_previous;
    std::string m_appTitle;
    DisplayState m_state = DisplayState::Open;
};
