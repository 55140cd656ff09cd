// The completion's data: the choices an option offers are what the
// subcommand takes, and the scripts offer each subcommand and option.

#include "ToolTest.h"

#include "tools/CompletionScript.h"
#include "tools/SubcommandTable.h"

#include <string>
#include <vector>

namespace {

class CompletionTest : public ToolTest {};

// Every offered value is taken (whatever else then goes wrong, it is not an
// unknown value), and a value not offered is refused as a usage error.
TEST_F(CompletionTest, EveryChoiceAnOptionOffersIsTakenAndNoOther)
{
    writeStore({satellite(1, "One")});
    std::size_t optionsWithChoices = 0;
    for (const auto& command : makeSubcommands()) {
        const SubcommandSyntax& syntax = command->syntax();
        for (const OptionSyntax& option : syntax.options) {
            if (option.choices.empty())
                continue;
            ++optionsWithChoices;
            std::vector<std::string> operands(syntax.minOperands, path("missing.conf"));
            auto line = [&](std::string_view value) {
                std::vector<std::string> args
                    = {std::string(syntax.name), "--" + std::string(option.longName) + "=" + std::string(value)};
                args.insert(args.end(), operands.begin(), operands.end());
                return args;
            };
            for (std::string_view choice : option.choices) {
                SCOPED_TRACE(
                    std::string(syntax.name) + " --" + std::string(option.longName) + " " + std::string(choice));
                ToolResult result = run(line(choice));
                EXPECT_EQ(result.err.find("unknown"), std::string::npos) << result.err;
            }
            ToolResult refused = run(line("no-such-value"));
            EXPECT_EQ(refused.status, 2) << refused.err;
            EXPECT_NE(refused.err.find("unknown"), std::string::npos) << refused.err;
        }
    }
    EXPECT_GE(optionsWithChoices, 5u) << "--format of check, diff, export, import and sort --by";
}

TEST_F(CompletionTest, BothScriptsNameEverySubcommandAndOption)
{
    const auto subcommands = makeSubcommands();
    for (Shell shell : {Shell::Bash, Shell::Zsh}) {
        const std::string script = completionScript(shell, subcommands);
        for (const auto& command : subcommands) {
            const SubcommandSyntax& syntax = command->syntax();
            EXPECT_NE(script.find("    " + std::string(syntax.name)), std::string::npos) << syntax.name;
            for (const OptionSyntax& option : syntax.options)
                EXPECT_NE(script.find("--" + std::string(option.longName)), std::string::npos) << option.longName;
        }
    }
    EXPECT_EQ(shellFromName("fish"), std::nullopt);
}

}  // namespace
