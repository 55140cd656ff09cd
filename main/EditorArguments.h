#pragma once
// The editor's command line. It takes --help (or -h) and --version and no
// other argument; everything else about a run comes from the environment.

#include <span>
#include <string>
#include <string_view>

enum class EditorAction {
    Run,      // no arguments: start the editor
    Help,     // print helpText() on standard output, exit 0
    Version,  // print versionText() on standard output, exit 0
    Misuse,   // print misuseText() (one line) on standard error, exit 2
};

class EditorArguments {
public:
    // arguments: argv without the program name.
    explicit EditorArguments(std::span<const char* const> arguments);

    EditorAction action() const { return m_action; }

    // Each ends in a newline.
    static std::string_view helpText();
    static std::string versionText();
    // One line: what was wrong and the usage.
    std::string misuseText() const;

private:
    EditorAction m_action = EditorAction::Run;
    std::string m_offending;
};
