#pragma once
// The parsed arguments of one subcommand: its options and its operands.
//
// Options may come before, between or after the operands. A long option
// takes its value as "--format vdr" or "--format=vdr", a short one as
// "-o out.conf" or "-oout.conf". "--" ends the options; a lone "-" is an
// operand (standard input or output). "-h" and "--help" are known to every
// subcommand. An option given twice, an unknown option, a value missing or
// given to an option that takes none are errors.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class OptionValue { None, Required };

struct OptionSyntax {
    std::string_view longName;  // without the dashes: "format"
    char shortName = 0;         // 'o', or 0 for none
    OptionValue value = OptionValue::None;
    std::string_view valueName;  // shown in help: "F"
    std::string_view help;       // one line
    // The values it accepts, for shell completion ("vdr", "dvbv5", "zap");
    // empty: any. A value named "FILE" completes file names.
    std::span<const std::string_view> choices{};
};

class ParsedArguments {
public:
    // nullopt when args are not well formed; error then says why in a few
    // words ("unknown option --x").
    static std::optional<ParsedArguments> parse(
        std::span<const std::string_view> args, std::span<const OptionSyntax> options, std::string& error);

    bool helpAsked() const noexcept { return m_help; }
    // Whether the option (by its long name) was given.
    bool has(std::string_view longName) const noexcept;
    // The option's value; nullopt when it was not given.
    std::optional<std::string_view> value(std::string_view longName) const noexcept;
    const std::vector<std::string_view>& operands() const noexcept { return m_operands; }

private:
    ParsedArguments() = default;

    bool m_help = false;
    std::vector<std::pair<std::string_view, std::string_view>> m_options;  // long name, value
    std::vector<std::string_view> m_operands;
};
