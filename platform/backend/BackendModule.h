#pragma once
// A backend built as a module of its own (a shared object that the executable
// loads with dlopen), so that the libraries it draws with are mapped only in
// a process that uses it. The module links the window model (a shared
// library), which the executable has loaded already, so both sides share one
// copy of it.
//
// A module exports two functions with C linkage, of the types below, and
// nothing else. Neither may exit the process or write to standard output.

#include "platform/backend/Backend.h"

// True when the screen can be started (a display can be opened, say); no
// other side effects.
using BackendModuleAvailable = bool();
// Sets start to the backend, or to why it could not start.
using BackendModuleCreate = void(const BackendContext& context, BackendStart& start);

// Where a module and its two functions are found.
struct BackendModuleName {
    // The shared object's file name ("libqvdesktop.so"), looked up as the
    // executable's own libraries are (LD_LIBRARY_PATH, then its RUNPATH,
    // which names the folder of the program's private libraries, then the
    // system's folders), absolute folders only.
    const char* file;
    const char* available;  // the BackendModuleAvailable function's symbol
    const char* create;     // the BackendModuleCreate function's symbol
};

class BackendModule {
public:
    // Loads the module (RTLD_NOW | RTLD_LOCAL) and asks it. When it says
    // yes the module stays loaded, so that create() finds it; when it cannot
    // be loaded or says no, it is unloaded again and the answer is false.
    static bool available(const BackendModuleName& module);

    // Loads the module unless it is loaded and lets it create the backend.
    // A module that cannot be loaded, or lacks the function, is a failure
    // whose reason names the file and dlerror's words. A loaded module stays
    // until the process ends: its code runs the backend, and its toolkit's
    // exit handlers live in it.
    static BackendStart create(const BackendModuleName& module, const BackendContext& context);
};
