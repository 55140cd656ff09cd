#pragma once
// Why an X display does not open: Xlib's XOpenDisplay only returns null.
// A server that refuses the connection sends its reason (an authorization
// it wants, for one), which XCB, under Xlib, writes to standard error: the
// attempt runs with standard error captured, and the reason goes into the
// one line the program writes. Otherwise explain() tries the display once
// more through XCB, which tells a display name that does not parse, a server
// that does not answer and a screen the server does not have.

#include <functional>
#include <string>

class DisplayDiagnosis {
public:
    // Runs attempt with standard error going into a pipe; returns what was
    // written there, without blanks around it.
    static std::string capturingStderr(const std::function<void()>& attempt);

    // A short clause for "cannot open the X display ...: <clause>". name is
    // what Xlib used (XDisplayName(nullptr)), empty when DISPLAY is not set;
    // serverSaid what the failed attempt wrote to standard error.
    static std::string explain(const std::string& name, const std::string& serverSaid);
};
