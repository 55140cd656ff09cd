#pragma once
// The editor's resources, one definition each; EditorResourceTable.cpp
// gathers them into the table the platform looks resources up in.

#include "platform/window/Resource.h"

extern const DialogTemplate kEditorDialog;          // template 102
extern const IconGroup kEditorIcon;                 // icon group 128
extern const AcceleratorTable kEditorAccelerators;  // accelerators of dialog 102
