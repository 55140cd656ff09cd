#pragma once
// The one file that creates the headless backend for the scripted mode: its
// actions come from standard input, its report goes to standard output.

#include "platform/backend/Backend.h"

// Always starts.
BackendStart createHeadlessBackend(const BackendContext& context);
