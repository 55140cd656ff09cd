/*
 * Sorts a command's words into operands, options and the help flag, in one pass from left to right
 * against the caller's table of options. An option is stored under its long name whichever
 * spelling was given, and has and value look it up by that name. The first fault ends the pass
 * with a message in error and nullopt.
 */
#include "tools/CommandLine.h"

#include <algorithm>

namespace {

const OptionSpec* findLong(std::span<const OptionSpec> options, std::string_view name)
{
    auto found = std::ranges::find(options, name, &OptionSpec::longName);
    return found == options.end() ? nullptr : &*found;
}

const OptionSpec* findShort(std::span<const OptionSpec> options, char name)
{
    auto found = std::ranges::find(options, name, &OptionSpec::shortName);
    return found == options.end() ? nullptr : &*found;
}

}  // namespace

std::optional<CommandLine> CommandLine::parse(
    std::span<const std::string_view> args, std::span<const OptionSpec> options, std::string& error)
{
    CommandLine line;
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            line.m_operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Parsing goes on after the help flag, so a faulty option beside it still fails.
        if (arg == "--help" || arg == "-h") {
            line.m_help = true;
            continue;
        }

        const OptionSpec* spec = nullptr;
        std::optional<std::string_view> attached;  // "--format=vdr", "-ofile"
        std::string shown;
        if (arg.starts_with("--")) {
            std::string_view name = arg.substr(2);
            // Split at the first '=': "--a=b=c" has the value "b=c", and "--a=" has an empty
            // value, which still counts as attached.
            if (auto equals = name.find('='); equals != std::string_view::npos) {
                attached = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
            spec = findLong(options, name);
            shown = "--" + std::string(name);
        } else {
            // arg[1] exists, since a lone "-" was taken as an operand above.
            spec = findShort(options, arg[1]);
            // The rest is a value, not more short options: "-ab" fails when -a takes none.
            if (arg.size() > 2)
                attached = arg.substr(2);
            shown = std::string(arg.substr(0, 2));
        }
        if (spec == nullptr)
            return fail("unknown option " + shown);
        // Comparing long names also catches a short and a long spelling of one option.
        if (line.has(spec->longName))
            return fail("option --" + std::string(spec->longName) + " given twice");

        std::string_view value;
        if (spec->value == OptionValue::Required) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // The next word is the value even when it starts with '-', and the increment keeps
                // it from being parsed again.
                value = args[++i];
            } else {
                return fail("option " + shown + " needs a value (" + std::string(spec->valueName) + ")");
            }
        } else if (attached) {
            return fail("option " + shown + " takes no value");
        }
        line.m_options.emplace_back(spec->longName, value);
    }
    return line;
}

bool CommandLine::has(std::string_view longName) const noexcept
{
    return value(longName).has_value();
}

// An option that takes no value is stored with an empty one, so an engaged but empty result means
// given, and nullopt means absent.
std::optional<std::string_view> CommandLine::value(std::string_view longName) const noexcept
{
    for (const auto& [name, value] : m_options) {
        if (name == longName)
            return value;
    }
    return std::nullopt;
}
