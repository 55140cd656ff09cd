/*
 * Splits a command line into operands and options in one pass, guided by a table of known options.
 * An option is looked up, checked for repetition, given its value and stored under its long name,
 * whichever form was typed, so has and value take long names only. The first mistake ends the
 * parse with nullopt and a message in error.
 */
#include "tools/ParsedArguments.h"

#include <algorithm>

namespace {

const OptionSyntax* findLong(std::span<const OptionSyntax> options, std::string_view name)
{
    auto found = std::ranges::find(options, name, &OptionSyntax::longName);
    return found == options.end() ? nullptr : &*found;
}

const OptionSyntax* findShort(std::span<const OptionSyntax> options, char name)
{
    auto found = std::ranges::find(options, name, &OptionSyntax::shortName);
    return found == options.end() ? nullptr : &*found;
}

}  // namespace

std::optional<ParsedArguments> ParsedArguments::parse(
    std::span<const std::string_view> args, std::span<const OptionSyntax> options, std::string& error)
{
    ParsedArguments line;
    auto fail = [&error](std::string message) {
        error = std::move(message);
        return std::nullopt;
    };

    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Testing optionsEnded first makes everything after "--" an operand, even a second "--".
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            line.m_operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Does not end the parse: a mistake in a later argument still fails it.
        if (arg == "--help" || arg == "-h") {
            line.m_help = true;
            continue;
        }

        const OptionSyntax* syntax = nullptr;
        std::optional<std::string_view> attached;  // "--format=vdr", "-ofile"
        std::string shown;
        if (arg.starts_with("--")) {
            std::string_view name = arg.substr(2);
            // Splits at the first '=', so "--format=a=b" has the value "a=b", and "--format="
            // attaches an empty value, which is not the same as none.
            if (auto equals = name.find('='); equals != std::string_view::npos) {
                attached = name.substr(equals + 1);
                name = name.substr(0, equals);
            }
            syntax = findLong(options, name);
            shown = "--" + std::string(name);
        } else {
            // arg[1] exists, as "-" and the empty string went to the operands. Short options
            // cannot be bundled: the rest of "-ab" is the value of -a.
            syntax = findShort(options, arg[1]);
            if (arg.size() > 2)
                attached = arg.substr(2);
            shown = std::string(arg.substr(0, 2));
        }
        if (syntax == nullptr)
            return fail("unknown option " + shown);
        if (line.has(syntax->longName))
            return fail("option --" + std::string(syntax->longName) + " given twice");

        std::string_view value;
        if (syntax->value == OptionValue::Required) {
            if (attached) {
                value = *attached;
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like, even "--", and steps past it so
                // that the loop does not read it again.
                value = args[++i];
            } else {
                return fail("option " + shown + " needs a value (" + std::string(syntax->valueName) + ")");
            }
        } else if (attached) {
            return fail("option " + shown + " takes no value");
        }
        // An option without a value is stored with an empty one, which is enough for has to find
        // it.
        line.m_options.emplace_back(syntax->longName, value);
    }
    return line;
}

bool ParsedArguments::has(std::string_view longName) const noexcept
{
    return value(longName).has_value();
}

std::optional<std::string_view> ParsedArguments::value(std::string_view longName) const noexcept
{
    // At most one entry can match, because parse refuses repeats.
    for (const auto& [name, value] : m_options) {
        if (name == longName)
            return value;
    }
    return std::nullopt;
}
