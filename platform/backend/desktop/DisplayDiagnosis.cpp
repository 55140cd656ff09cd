/*
 * Turns a failed attempt to open an X display into a short reason. It redirects the process's
 * standard error into a pipe while an attempt runs, and falls back on a second connection through
 * XCB when the first attempt left no message. The checks in explain() run from the cheapest to the
 * one that needs the server.
 */
#include "platform/backend/desktop/DisplayDiagnosis.h"

#include <xcb/xcb.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

// Text of blanks alone becomes empty, which callers take as nothing said.
std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string DisplayDiagnosis::capturingStderr(const std::function<void()>& attempt)
{
    // The pipe's buffer holds far more than a refusal says: nothing blocks.
    std::array<int, 2> ends{};
    // Non-blocking, so the read loop below cannot hang if another copy of the write end is still
    // open. Without a pipe the attempt still runs, just uncaptured.
    if (pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        attempt();
        return {};
    }
    // Text buffered earlier must reach the real standard error, not the pipe; the flush after the
    // attempt does the reverse for its output.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    dup2(ends[1], STDERR_FILENO);
    close(ends[1]);
    attempt();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::array<char, 512> chunk{};
    ssize_t got = 0;
    while ((got = read(ends[0], chunk.data(), chunk.size())) > 0)
        text.append(chunk.data(), static_cast<std::size_t>(got));
    close(ends[0]);
    return trimmed(text);
}

std::string DisplayDiagnosis::explain(const std::string& name, const std::string& serverSaid)
{
    if (name.empty())
        return "DISPLAY is not set";
    if (!serverSaid.empty())
        return "the X server refused the connection (" + serverSaid + ")";
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    if (xcb_parse_display(name.c_str(), &host, &display, &screen) == 0)
        return "that is not an X display name";
    std::free(host);  // NOLINT(cppcoreguidelines-no-malloc): XCB allocates it with malloc

    int error = 0;
    int screens = 0;
    // Captured as well, so that XCB's message goes into the clause instead of being printed
    // separately.
    const std::string said = capturingStderr([&] {
        xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
        // xcb_connect does not return null on failure: the error is read from the connection
        // object, which must be disconnected even then.
        error = xcb_connection_has_error(connection);
        if (error == 0)
            screens = xcb_setup_roots_length(xcb_get_setup(connection));
        xcb_disconnect(connection);
    });
    // Screens count from 0: for ":0.1" on a server with one screen, 1 >= 1 holds and screen 1 is
    // reported missing.
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN || (error == 0 && screen >= screens))
        return "the X server has no screen " + std::to_string(screen);
    switch (error) {
    case 0:
        return "Xlib could not open it, though the X server answers";
    case XCB_CONN_ERROR:
        if (!said.empty())
            return "the X server refused the connection (" + said + ")";
        return "no X server answers there";
    default:
        return "the connection failed (XCB error " + std::to_string(error) + ")";
    }
}
