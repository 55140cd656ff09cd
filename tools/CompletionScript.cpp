/*
 * Writes the bash and zsh completion scripts as text, from the syntax tables of the subcommands.
 * Each script is a fixed head of shell helper functions followed by generated case arms, one for
 * help and one for each subcommand, and an ending that closes what the head opened. The bash arms
 * spell out how to tell an option's value from an operand by looking at the words before the
 * cursor, while the zsh arms leave that to _arguments and only describe options and operands to
 * it. The generated parts call the head's helpers by name, so the two must change together.
 */
#include "tools/CompletionScript.h"

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {

// The dispatcher's own words (StoreTool::run), beside the subcommands.
constexpr std::string_view kHelpSubcommand = "help";
// Put into a single-quoted zsh word as it stands, so it must hold no apostrophe.
constexpr std::string_view kHelpSummary = "describe the command or one subcommand";

// Choices win over the name: an option with a fixed list of values is completed from the list even
// if its value is called FILE.
bool takesFile(const OptionSyntax& option)
{
    return option.value == OptionValue::Required && option.choices.empty() && option.valueName == "FILE";
}

// The shell splits the result at the spaces again, so a word with a space in it would be offered
// as two.
std::string joined(std::span<const std::string_view> words)
{
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty())
            text += ' ';
        text += word;
    }
    return text;
}

std::string subcommandNames(std::span<const std::unique_ptr<Subcommand>> subcommands)
{
    std::string names;
    for (const auto& command : subcommands) {
        // Each name brings its own trailing space, so the help word can follow directly, even when
        // there are no subcommands.
        names += command->syntax().name;
        names += ' ';
    }
    names += kHelpSubcommand;
    return names;
}

// Every spelling of the subcommand's options, --help included.
std::string optionWords(const SubcommandSyntax& syntax)
{
    std::string words;
    for (const OptionSyntax& option : syntax.options) {
        // A short name of 0 means the option has only its long spelling.
        if (option.shortName != 0)
            words += std::string("-") + option.shortName + ' ';
        words += "--";
        words += option.longName;
        words += ' ';
    }
    return words + "-h --help";
}

// "-o|--output", as a case pattern.
std::string optionPattern(const OptionSyntax& option)
{
    std::string pattern = option.shortName != 0 ? std::string("-") + option.shortName + "|" : std::string();
    return pattern + "--" + std::string(option.longName);
}

// ---- bash ----

constexpr std::string_view kBashHead
    = R"bash(# bash completion for quorvel-store, written by 'quorvel-store --completion bash'
# from the table that its --help is made of.

# The numbers in the first column of what the command prints; nothing when
# it fails (no store yet, the board busy).
_quorvel_store_numbers() {
    "$@" 2>/dev/null | awk '$1 ~ /^[0-9]+$/ { print $1 }'
}

_quorvel_store_reply() {
    mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen "$@")
}

_quorvel_store_files() {
    compopt -o filenames 2>/dev/null || :
    _quorvel_store_reply -f -- "$1"
}

_quorvel_store() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev='' tool=${COMP_WORDS[0]}
    [[ $tool == \~/* ]] && tool=$HOME/${tool#\~/}
    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--format=vd" comes as "--format" "=" "vd" (= breaks words).
    if [[ $cur == = ]]; then
        cur=
    elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    COMPREPLY=()
)bash";

// The options whose value is the next word, as a case pattern; empty when none.
std::string valueOptionPattern(const SubcommandSyntax& syntax)
{
    std::string pattern;
    for (const OptionSyntax& option : syntax.options) {
        if (option.value != OptionValue::Required)
            continue;
        if (!pattern.empty())
            pattern += '|';
        pattern += optionPattern(option);
    }
    return pattern;
}

void writeBashValues(std::ostream& out, const SubcommandSyntax& syntax)
{
    // With no option that takes a value there would be a case without arms, so nothing is written.
    if (valueOptionPattern(syntax).empty())
        return;
    out << "        case $prev in\n";
    for (const OptionSyntax& option : syntax.options) {
        if (option.value != OptionValue::Required)
            continue;
        // An arm for the option before the cursor, as in "-o|--output)".
        out << "        " << optionPattern(option) << ")\n";
        if (!option.choices.empty())
            out << "            _quorvel_store_reply -W \"" << joined(option.choices) << "\" -- \"$cur\"\n";
        else if (takesFile(option))
            out << "            _quorvel_store_files \"$cur\"\n";
        // Written for each such option, also one with neither choices nor files: the word is a
        // value, so offering options or operands for it would be wrong.
        out << "            return 0 ;;\n";
    }
    out << "        esac\n";
}

// Returns when the operands are all there already.
void writeBashOperandCount(std::ostream& out, const SubcommandSyntax& syntax)
{
    // SIZE_MAX means no upper limit, so there is nothing to count up to.
    if (syntax.maxOperands == SIZE_MAX || syntax.operandKind == OperandKind::None)
        return;
    const std::string valueOptions = valueOptionPattern(syntax);
    // Counting starts at word 2, after the tool and the subcommand, and stops before the word
    // being completed. In the arms below, "backup" ":" "2" counts once: "backup" adds 1 and ":"
    // steps over the "2". A lone "-" counts as an operand, since -?* wants a character after the
    // dash.
    out << "        local operands=0 i\n"
           "        for (( i = 2; i < COMP_CWORD; i++ )); do\n"
           "            case ${COMP_WORDS[i]} in\n";
    // This arm has to come before -?*, because case takes the first match and the option's value
    // would then be counted as an operand. For "--format" "=" "vdr", i moves to the "=", then to
    // "vdr", and the loop's own i++ passes it; without the "=" it moves one word less.
    if (!valueOptions.empty())
        out << "            " << valueOptions << ") [[ ${COMP_WORDS[i + 1]} == = ]] && i=$((i + 1)); i=$((i + 1)) ;;\n";
    // bash breaks "backup:2" (and any word with a colon) into three words.
    out << "            -?*|=) ;;\n"
           "            :) i=$((i + 1)) ;;\n"
           "            *) operands=$((operands + 1)) ;;\n"
           "            esac\n"
           "        done\n"
           "        (( operands < "
        << syntax.maxOperands << " )) || return 0\n";
}

void writeBashOperands(std::ostream& out, const SubcommandSyntax& syntax)
{
    switch (syntax.operandKind) {
    case OperandKind::None:
        return;
    case OperandKind::File:
        out << "        _quorvel_store_files \"$cur\"\n";
        return;
    case OperandKind::Channel:
        // The numbers come from running the tool as the user typed it, with a leading ~/ expanded
        // by the head. The "--" before $cur keeps compgen from reading the word as an option.
        out << "        _quorvel_store_reply -W \"$(_quorvel_store_numbers \"$tool\" list --tsv)\" -- \"$cur\"\n";
        return;
    case OperandKind::Backup:
        out << "        _quorvel_store_reply -W \"$(_quorvel_store_numbers \"$tool\" backups)\" -- \"$cur\"\n";
        return;
    // For "backup:1" in one word, the prefix is cut off before matching the numbers and -P puts it
    // back on each reply. With the cursor right on the ":", the empty word matches every number.
    // Any other word may be "store", "backup" or a file name.
    case OperandKind::List:
        // backup:N by the numbers backups prints: one word where ':' breaks
        // no words, else "backup" ":" "N".
        out << "        if [[ $cur == backup:* ]]; then\n"
               "            _quorvel_store_reply -P backup: -W \"$(_quorvel_store_numbers \"$tool\" backups)\" -- "
               "\"${cur#backup:}\"\n"
               "        elif [[ $cur == : && $prev == backup ]]; then\n"
               "            _quorvel_store_reply -W \"$(_quorvel_store_numbers \"$tool\" backups)\" -- ''\n"
               "        elif [[ $prev == : ]] && (( COMP_CWORD > 2 )) && [[ ${COMP_WORDS[COMP_CWORD - 2]} == backup "
               "]]; "
               "then\n"
               "            _quorvel_store_reply -W \"$(_quorvel_store_numbers \"$tool\" backups)\" -- \"$cur\"\n"
               "        else\n"
               "            _quorvel_store_reply -W \"store backup\" -- \"$cur\"\n"
               "            _quorvel_store_files \"$cur\"\n"
               "        fi\n";
        return;
    }
}

// The order of the parts decides what a word is. The value arms come first, so that a word after
// an option that takes a value is never completed as an option or operand. Then a word starting
// with "-" gets the options, and only what is left is checked against the operand count and
// completed as an operand. Each earlier part returns from the shell function when it applies.
void writeBashSubcommand(std::ostream& out, const SubcommandSyntax& syntax)
{
    out << "    " << syntax.name << ")\n";
    writeBashValues(out, syntax);
    out << "        if [[ $cur == -* ]]; then\n"
           "            _quorvel_store_reply -W \""
        << optionWords(syntax)
        << "\" -- \"$cur\"\n"
           "            return 0\n"
           "        fi\n";
    writeBashOperandCount(out, syntax);
    writeBashOperands(out, syntax);
    out << "        ;;\n";
}

std::string bashScript(std::span<const std::unique_ptr<Subcommand>> subcommands)
{
    // Used twice: for the word after the tool, and for the word after "help", which names a
    // subcommand too.
    const std::string names = subcommandNames(subcommands);
    std::ostringstream out;
    out << kBashHead;
    // The first word is settled before the case, which looks at COMP_WORDS[1] and so needs a
    // finished subcommand name there.
    out << "    if (( COMP_CWORD == 1 )); then\n"
           "        _quorvel_store_reply -W \""
        << names
        << " -h --help -V --version\" -- \"$cur\"\n"
           "        return 0\n"
           "    fi\n"
           "    case ${COMP_WORDS[1]} in\n"
           "    "
        << kHelpSubcommand
        << ")\n"
           "        (( COMP_CWORD == 2 )) && _quorvel_store_reply -W \""
        << names
        << "\" -- \"$cur\"\n"
           "        ;;\n";
    for (const auto& command : subcommands)
        writeBashSubcommand(out, command->syntax());
    // Closes the case and the function that the head opened, then registers the function for the
    // tool's name.
    out << "    esac\n"
           "    return 0\n"
           "}\n"
           "\n"
           "complete -F _quorvel_store quorvel-store\n";
    return out.str();
}

// ---- zsh ----

constexpr std::string_view kZshHead = R"zsh(#compdef quorvel-store
# zsh completion for quorvel-store, written by 'quorvel-store --completion zsh'
# from the table that its --help is made of.

# The numbers in the first column of what the command prints; nothing when
# it fails (no store yet, the board busy).
_quorvel_store_numbers() {
  local -a numbers
  numbers=(${(f)"$("$@" 2>/dev/null | awk '$1 ~ /^[0-9]+$/ { print $1 }')"})
  compadd -a numbers
}
_quorvel_store_channels() { _quorvel_store_numbers ${~_quorvel_store_tool} list --tsv }
_quorvel_store_backups() { _quorvel_store_numbers ${~_quorvel_store_tool} backups }
_quorvel_store_backup_lists() {
  local -a lists
  lists=(${(f)"$(${~_quorvel_store_tool} backups 2>/dev/null | awk '$1 ~ /^[0-9]+$/ { print "backup:" $1 }')"})
  compadd -a lists
}
_quorvel_store_lists() {
  _alternative 'lists:list:(store backup)' 'backups:backup:_quorvel_store_backup_lists' 'files:file:_files'
}

_quorvel-store() {
  local curcontext=$curcontext state line _quorvel_store_tool=$words[1]
  local -a subcommands
  subcommands=(
)zsh";

// Text inside '...' in zsh: quotes closed and reopened; in a word for
// _arguments (QuotedFor::Arguments) also the characters it reads, brackets
// and colons, escaped.
enum class QuotedFor { Describe, Arguments };

std::string zshQuoted(std::string_view text, QuotedFor use = QuotedFor::Arguments)
{
    // An apostrophe ends the quoted word, adds an escaped apostrophe and opens a new one: it's
    // becomes it'\''s. For _arguments, "a:b" becomes "a\:b", as a bare colon would end the field.
    // For _describe the colons stay, since the first one, after the subcommand's name, is the one
    // that separates.
    std::string quoted;
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else if (use == QuotedFor::Arguments && (c == '[' || c == ']' || c == ':'))
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted;
}

// A single space is an action too: it tells _arguments that a value is due but that there is
// nothing to offer for it.
std::string zshValueAction(const OptionSyntax& option)
{
    if (!option.choices.empty())
        return "(" + joined(option.choices) + ")";
    return takesFile(option) ? "_files" : " ";
}

void writeZshOption(std::ostream& out, const OptionSyntax& option)
{
    const std::string help = zshQuoted(option.help);
    std::vector<std::string> spellings;
    if (option.shortName != 0)
        spellings.push_back(std::string("-") + option.shortName);
    spellings.push_back("--" + std::string(option.longName));
    // "(-o --output)" before a spelling makes zsh stop offering either once one is on the line,
    // which fits the parser's refusal of an option given twice. With one spelling no such list is
    // written.
    const std::string exclusion = spellings.size() > 1 ? "(" + spellings[0] + " " + spellings[1] + ")" : "";
    for (std::size_t i = 0; i < spellings.size(); ++i) {
        std::string word = exclusion + spellings[i];
        if (option.value == OptionValue::Required) {
            // The long spelling is always last, so the short one gets "+" (value attached or in
            // the next word) and the long one "=" (after the equals sign or in the next word). The
            // result looks like -o+[help]:FILE:_files and --output=[help]:FILE:_files.
            word += i + 1 < spellings.size() ? "+" : "=";
            word += "[" + help + "]:" + zshQuoted(option.valueName) + ":" + zshValueAction(option);
        } else {
            word += "[" + help + "]";
        }
        // The line continuation goes in front of each word, so the last word needs no special case
        // and the caller can end the command with " ;;".
        out << " \\\n        '" << word << "'";
    }
}

std::string_view zshOperandAction(OperandKind kind)
{
    switch (kind) {
    case OperandKind::None:
        return " ";
    case OperandKind::File:
        return "_files";
    case OperandKind::Channel:
        return "_quorvel_store_channels";
    case OperandKind::Backup:
        return "_quorvel_store_backups";
    case OperandKind::List:
        return "_quorvel_store_lists";
    }
    // Reached only by a value outside the enumerators, as each of the cases returns.
    return " ";
}

// One _arguments word for each operand's place ("1:FROM:...", "2:TO:..."), or one for them all.
void writeZshOperands(std::ostream& out, const SubcommandSyntax& syntax)
{
    if (syntax.maxOperands == 0)
        return;
    const std::string_view action = zshOperandAction(syntax.operandKind);
    std::vector<std::string> names;
    // The operand name may hold several words, one for each place: "FROM TO" gives FROM and TO.
    std::istringstream words{std::string(syntax.operandName)};
    for (std::string word; words >> word;)
        names.push_back(word);
    // Keeps names from being empty, which front() and the size() - 1 below rely on.
    if (names.empty())
        names.emplace_back(syntax.operandKind == OperandKind::File ? "FILE" : "ARGUMENT");
    // The "*" form covers any number of operands, all shown under the first name.
    if (syntax.maxOperands == SIZE_MAX) {
        out << " \\\n        '*:" << zshQuoted(names.front()) << ":" << action << "'";
        return;
    }
    for (std::size_t place = 0; place < syntax.maxOperands; ++place) {
        // Places beyond the names reuse the last one: three operands named "FROM TO" are shown as
        // FROM, TO and TO. The shell counts places from 1, hence the place + 1 in the next line.
        const std::string& name = names[std::min(place, names.size() - 1)];
        out << " \\\n        '" << place + 1 << ":" << zshQuoted(name) << ":" << action << "'";
    }
}

std::string zshScript(std::span<const std::unique_ptr<Subcommand>> subcommands)
{
    std::ostringstream out;
    // The head ends inside the open array subcommands=(, so the lines up to the closing
    // parenthesis must be array elements of the form 'name:summary'.
    out << kZshHead;
    for (const auto& command : subcommands)
        out << "    '" << command->syntax().name << ":" << zshQuoted(command->syntax().summary, QuotedFor::Describe)
            << "'\n";
    // "(- *)" rules out everything else once help or version is given. The "->" entries make
    // _arguments set $state for the case that follows. The two colons in '*::argument' narrow
    // $words to the subcommand and what follows it, so $words[1] is then the subcommand; this is
    // why the head saves the tool's name in _quorvel_store_tool beforehand.
    out << "    '" << kHelpSubcommand << ":" << kHelpSummary << "'\n"
        << "  )\n"
           "  _arguments -C \\\n"
           "    '(- *)'{-h,--help}'[print the help and exit]' \\\n"
           "    '(- *)'{-V,--version}'[print the version and exit]' \\\n"
           "    '1:subcommand:->subcommand' \\\n"
           "    '*::argument:->argument'\n"
           "  case $state in\n"
           "  subcommand)\n"
           "    _describe -t subcommands subcommand subcommands ;;\n"
           "  argument)\n"
           "    curcontext=${curcontext%:*:*}:quorvel-store-$words[1]:\n"
           "    case $words[1] in\n"
           "    "
        << kHelpSubcommand << ") _describe -t subcommands subcommand subcommands ;;\n";
    for (const auto& command : subcommands) {
        const SubcommandSyntax& syntax = command->syntax();
        // Each arm runs a second _arguments on the narrowed words, where the operand places count
        // from the word after the subcommand.
        out << "    " << syntax.name << ")\n      _arguments";
        for (const OptionSyntax& option : syntax.options)
            writeZshOption(out, option);
        out << " \\\n        '(- *)'{-h,--help}'[show this help and exit]'";
        writeZshOperands(out, syntax);
        out << " ;;\n";
    }
    // The call at the end is needed because zsh, loading the file from $fpath, runs its body as
    // the function at the first completion; without it that first attempt would only define
    // things.
    out << "    esac ;;\n"
           "  esac\n"
           "}\n"
           "\n"
           "_quorvel-store \"$@\"\n";
    return out.str();
}

}  // namespace

// The match is exact, so "Bash" or a path such as "/bin/bash" gives nullopt.
std::optional<Shell> shellFromName(std::string_view name)
{
    if (name == "bash")
        return Shell::Bash;
    if (name == "zsh")
        return Shell::Zsh;
    return std::nullopt;
}

std::string completionScript(Shell shell, std::span<const std::unique_ptr<Subcommand>> subcommands)
{
    // Anything but Bash gets the zsh script, so a third Shell value needs its own branch here as
    // well as a name in shellFromName.
    return shell == Shell::Bash ? bashScript(subcommands) : zshScript(subcommands);
}
