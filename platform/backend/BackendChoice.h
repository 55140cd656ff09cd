#pragma once
// Which backend to start: QUORVEL_UI when set (desktop, terminal or
// headless), otherwise the first available of the options in order.

#include "platform/backend/Backend.h"

#include <span>
#include <string>
#include <variant>

// One screen the program can be drawn on.
struct BackendOption {
    const char* name;     // "desktop", "terminal", "headless"
    bool (*available)();  // null: only when asked for by name
    // Starts the screen, or says why it could not.
    BackendStart (*create)(const BackendContext& context);
};

struct BackendChoiceError {
    std::string message;  // one line for standard error
};

class BackendChoice {
public:
    // requested: the value of QUORVEL_UI, or null when unset.
    static std::variant<const BackendOption*, BackendChoiceError> choose(
        const char* requested, std::span<const BackendOption> options);
};
