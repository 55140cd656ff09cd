/*
 * Formats the messages for the error stream, each written as one line.
 */
#include "tools/ToolContext.h"

ExitStatus ToolContext::fail(ExitStatus status, std::string_view message) const
{
    m_err << "quorvel-store: " << message << '\n';
    return status;
}

void ToolContext::warn(std::string_view message) const
{
    m_err << "quorvel-store: warning: " << message << '\n';
}

ExitStatus ToolContext::usageError(std::string_view subcommand, std::string_view message) const
{
    // Empty for an empty subcommand, so the line reads "quorvel-store: ..." and the hint
    // 'quorvel-store --help', with no stray blank.
    std::string_view space = subcommand.empty() ? "" : " ";
    m_err << "quorvel-store" << space << subcommand << ": " << message << " (try 'quorvel-store" << space << subcommand
          << " --help')\n";
    return ExitStatus::Usage;
}
