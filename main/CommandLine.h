#pragma once
// The editor's command line. It takes --help (or -h) and --version and no
// other argument; everything else about a run comes from the environment.

#include <span>
#include <string>
#include <string_view>

enum class CommandLineAction {
    Run,      // no arguments: start the editor
    Help,     // print helpText() on standard output, exit 0
    Version,  // print versionText() on standard output, exit 0
    Misuse,   // print misuseText() (one line) on standard error, exit 2
};

class CommandLine {
public:
    // arguments: argv without the program name.
    explicit CommandLine(std::span<const char* const> arguments);

    CommandLineAction action() const { return m_action; }

    // Each ends in a newline.
    static std::string_view helpText();
    static std::string versionText();
    // One line: what was wrong and the usage.
    std::string misuseText() const;

private:
    CommandLineAction m_action = CommandLineAction::Run;
    std::string m_offending;
};
