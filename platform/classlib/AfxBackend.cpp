/*
 * Holds the process-wide backend pointer without owning it; null until one is set.
 */
#include "platform/classlib/AfxBackend.h"

namespace {

Backend*& current()
{
    static Backend* backend = nullptr;
    return backend;
}

}  // namespace

void AfxSetBackend(Backend* backend)
{
    current() = backend;
}

Backend* AfxGetBackend()
{
    return current();
}
