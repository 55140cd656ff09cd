#pragma once
// A small dialog of the tests' own, in template (tab) order:
//
//   10 edit   11 edit   12 check box (auto)   13 button
//   14 button (disabled)   1 OK   15 static (marked as a tab stop, which a
//   static text must not become all the same)
//
// F5 is an accelerator for command 900. The host logs every command.

#include "platform/window/DialogHost.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/Resource.h"

#include <span>
#include <vector>

namespace testdlg {

inline constexpr int kEditA = 10;
inline constexpr int kEditB = 11;
inline constexpr int kCheck = 12;
inline constexpr int kButton = 13;
inline constexpr int kDisabledButton = 14;
inline constexpr int kOk = 1;
inline constexpr int kStatic = 15;
inline constexpr UINT kAcceleratorCommand = 900;
inline constexpr KeyEvent kAcceleratorKey{Key::F5, ModNone};

const DialogTemplate& dialogTemplate();
std::span<const Accelerator> accelerators();

class LoggingHost : public DialogHost {
public:
    void hostCommand(UINT id) override { commands.push_back(id); }
    void hostPaint() override {}

    std::vector<UINT> commands;
};

// The test dialog's model with a logging host.
struct TestDialog {
    LoggingHost host;
    DialogWindow window{dialogTemplate(), accelerators(), host};

    Control& control(int id) { return *window.control(id); }
    int focusId() const { return window.focus() != nullptr ? window.focus()->id() : 0; }
};

}  // namespace testdlg
