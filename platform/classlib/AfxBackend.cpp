#include "platform/classlib/AfxBackend.h"

namespace {

// The backend in use and whether its input ran out.
struct BackendState {
    Backend* backend = nullptr;
    bool inputLost = false;
};

BackendState& state()
{
    static BackendState current;
    return current;
}

}  // namespace

void AfxSetBackend(Backend* backend)
{
    state().backend = backend;
    state().inputLost = false;
}

Backend* AfxGetBackend()
{
    return state().backend;
}

void AfxNoteInputLost()
{
    state().inputLost = true;
}

bool AfxInputLost()
{
    return state().inputLost;
}

void AfxResetInputLost()
{
    state().inputLost = false;
}
