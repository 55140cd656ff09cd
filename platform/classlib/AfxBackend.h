#pragma once
// The backend in use: one per process, set at start-up (or by a test) before
// any dialog runs. DoModal and AfxMessageBox run their modal loops on it.

class Backend;

void AfxSetBackend(Backend* backend);
Backend* AfxGetBackend();
