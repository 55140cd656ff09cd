#pragma once
// Which backend to start: QUORVEL_UI when set (desktop, terminal or
// headless), otherwise the first available of the options in order.

#include "platform/AfxWinMain.h"

#include <optional>
#include <span>
#include <string>
#include <variant>

struct BackendChoiceError {
    std::string message;  // one line for standard error
};

class BackendChoice {
public:
    // requested: the value of QUORVEL_UI, or null when unset.
    static std::variant<const BackendOption*, BackendChoiceError> choose(const char* requested,
                                                                        std::span<const BackendOption> options);
};
