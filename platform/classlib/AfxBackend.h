#pragma once
// The backend in use: one per process, set at start-up (or by a test) before
// any dialog runs.

class Backend;

void AfxSetBackend(Backend* backend);
Backend* AfxGetBackend();

// Whether the backend's input was lost before a modal loop ended (the script
// ran out, the display or terminal went away).
void AfxNoteInputLost();
bool AfxInputLost();
void AfxResetInputLost();
