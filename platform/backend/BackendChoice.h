#pragma once
// Which backend to start: QUORVEL_UI when set (desktop, terminal or
// headless), otherwise the first available of the options in order.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>

class Backend;
struct BackendContext;

// One screen the program can be drawn on.
struct BackendOption {
    const char* name;     // "desktop", "terminal", "headless"
    bool (*available)();  // null: only when asked for by name
    // Starts the screen; a null result: it could not start.
    std::unique_ptr<Backend> (*create)(const BackendContext& context);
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
