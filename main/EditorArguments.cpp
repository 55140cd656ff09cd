/*
 * Sorts the editor's arguments into one action and builds the texts that go with it. The
 * constructor does all the deciding: it sets the action and, for a misuse, keeps the argument to
 * blame, which misuseText() later quotes. The help and version texts need no object, so they are
 * static. Nothing here prints or exits; the caller does that according to action().
 */
#include "main/EditorArguments.h"

namespace {

// Has no newline because misuseText() puts it in the middle of a line and ends that line itself.
// The first line of kHelp repeats this wording, so change both together.
constexpr std::string_view kUsage = "usage: quorvel [--help | --version]";

constexpr std::string_view kHelp = "usage: quorvel [--help | --version]\n"
                                   "Edits the program list (channel list) of a DVB receiver card in one dialog.\n"
                                   "\n"
                                   "The list starts empty. Open Board opens the board library's store (a file,\n"
                                   "below), not /dev/dvb. Your channels in three commands:\n"
                                   "  quorvel-store import channels.conf     fill the store from a scan\n"
                                   "  quorvel                                edit, Save Prog's, Close Board, OK\n"
                                   "  quorvel-store export -o new.conf       to a new file, not over the old one\n"
                                   "VDR keeps channels.conf in /var/lib/vdr (Debian); stop VDR before replacing it.\n"
                                   "\n"
                                   "Options:\n"
                                   "  -h, --help     print this help and exit\n"
                                   "      --version  print the version and exit\n"
                                   "\n"
                                   "Environment:\n"
                                   "  QUORVEL_UI     the screen: desktop (an X11 window), terminal (full-screen\n"
                                   "                 text UI) or headless (scripted mode: actions on standard\n"
                                   "                 input, reports on standard output). Unset: the desktop when\n"
                                   "                 an X display opens, else the terminal when standard input\n"
                                   "                 and output are terminals.\n"
                                   "  QUORVEL_SCALE  the desktop window's scale (0.5 to 8), instead of the\n"
                                   "                 display's resolution (Xft.dpi, else the screen's size) / 96\n"
                                   "  DBDVBX_STORE   the store file to use\n"
                                   "\n"
                                   "The store (the board library's program list) is $DBDVBX_STORE when set,\n"
                                   "else $XDG_DATA_HOME/quorvel/programs.tsv when XDG_DATA_HOME is absolute,\n"
                                   "else ~/.local/share/quorvel/programs.tsv. It appears with the first save.\n"
                                   "\n"
                                   "Exit status: 0 the dialog ended through OK; 1 no screen could be started;\n"
                                   "2 input ended first, or a bad argument.\n"
                                   "\n"
                                   "See quorvel(1), quorvel-store(1) and quorvel-store(5).\n";

}  // namespace

EditorArguments::EditorArguments(std::span<const char* const> arguments)
{
    // Leaves m_action at its default, Run, and keeps arguments[0] below from reading an empty
    // span.
    if (arguments.empty()) {
        return;
    }
    const std::string_view first = arguments[0];
    // An option counts only when it stands alone, so "--help foo" falls through to Misuse.
    if (arguments.size() == 1 && (first == "--help" || first == "-h")) {
        m_action = EditorAction::Help;
    } else if (arguments.size() == 1 && first == "--version") {
        m_action = EditorAction::Version;
    } else {
        m_action = EditorAction::Misuse;
        // The first argument that is not a lone --help or --version.
        const bool firstIsKnown = first == "--help" || first == "-h" || first == "--version";
        // arguments[1] exists here: a known first argument standing alone was handled above, so at
        // least two were given. "--help foo" blames "foo", while "foo --help" blames "foo" as the
        // first.
        m_offending = firstIsKnown ? arguments[1] : first;
    }
}

std::string_view EditorArguments::helpText()
{
    return kHelp;
}

std::string EditorArguments::versionText()
{
    // Joined by the compiler from adjacent literals, so QUORVEL_VERSION must be defined as a
    // quoted string.
    return "quorvel " QUORVEL_VERSION "\n";
}

std::string EditorArguments::misuseText() const
{
    // A lone "-" is not taken for an option. "-x" gives "unknown option '-x'", while "-" and "foo"
    // are reported as unexpected arguments.
    const bool isOption = m_offending.size() > 1 && m_offending[0] == '-';
    std::string text = isOption ? "quorvel: unknown option '" : "quorvel: unexpected argument '";
    text += m_offending;
    text += "'; ";
    text += kUsage;
    text += '\n';
    return text;
}
