#pragma once
// The one file that creates the headless backend for the scripted mode: its
// actions come from standard input, its report goes to standard output.

#include <memory>

class Backend;
struct BackendContext;

std::unique_ptr<Backend> createHeadlessBackend(const BackendContext& context);
