#pragma once
// The program's resources by identifier, looked up in the one table that res/
// provides (AfxGetResourceTable, platform/window/Resource.h).

#include "platform/window/Resource.h"

#include <span>

// Null, or empty, when the table has no resource of that identifier.
const DialogTemplate* AfxFindDialogTemplate(int id);
const IconGroup* AfxFindIconGroup(int id);
std::span<const Accelerator> AfxFindAccelerators(int id);
