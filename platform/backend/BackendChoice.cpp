/*
 * Picks one entry of the caller's list without starting it. The result points into that list, so
 * the list must outlive it. A requested name must match exactly; an unknown one is an error and
 * never falls back to the automatic choice.
 */
#include "platform/backend/BackendChoice.h"

#include <string_view>

std::variant<const BackendOption*, BackendChoiceError> BackendChoice::choose(
    const char* requested, std::span<const BackendOption> options)
{
    // An empty value counts as unset.
    if (requested != nullptr && *requested != '\0') {
        for (const BackendOption& option : options) {
            if (std::string_view(option.name) == requested)
                return &option;
        }
        std::string names;
        for (const BackendOption& option : options)
            names += (names.empty() ? "" : ", ") + std::string(option.name);
        return BackendChoiceError{
            "QUORVEL_UI=" + std::string(requested) + " is not a known screen; use one of: " + names};
    }
    for (const BackendOption& option : options) {
        // The first yes wins, and later probes do not run.
        if (option.available != nullptr && option.available())
            return &option;
    }
    return BackendChoiceError{
        "no screen to draw on: no X display can be opened and standard input and output are not a terminal "
        "(set DISPLAY, run in a terminal, or set QUORVEL_UI=headless for scripted use)"};
}
