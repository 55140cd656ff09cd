#include "platform/backend/headless/StreamScript.h"

#include "platform/base/DecimalText.h"
#include "platform/window/DialogWindow.h"
#include "platform/window/MessageBoxWindow.h"

#include <climits>
#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>

namespace {

const char* kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
        return "edit";
    case ControlKind::Static:
        return "static";
    case ControlKind::PushButton:
        return "button";
    case ControlKind::CheckBox:
        return "check";
    }
    return "?";
}

const char* iconName(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return "none";
    case MessageIcon::Warning:
        return "warning";
    }
    return "?";
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

struct Unescaped {
    char byte;
    std::size_t length;  // of the escape in the text, backslash included
};

// The escape that starts at text[at], if one does: \t \n \r \\ \" or \xHH.
std::optional<Unescaped> escapeAt(std::string_view text, std::size_t at)
{
    if (text[at] != '\\' || at + 1 >= text.size())
        return std::nullopt;
    switch (text[at + 1]) {
    case 't':
        return Unescaped{'\t', 2};
    case 'n':
        return Unescaped{'\n', 2};
    case 'r':
        return Unescaped{'\r', 2};
    case '\\':
    case '"':
        return Unescaped{text[at + 1], 2};
    case 'x':
        if (at + 3 < text.size()) {
            const int high = hexDigit(text[at + 2]);
            const int low = hexDigit(text[at + 3]);
            if (high >= 0 && low >= 0)
                return Unescaped{static_cast<char>(high * 16 + low), 4};
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Splits "word rest" at the first blank; rest keeps everything after that blank.
std::pair<std::string_view, std::string_view> splitWord(std::string_view line)
{
    const auto blank = line.find(' ');
    if (blank == std::string_view::npos)
        return {line, {}};
    return {line.substr(0, blank), line.substr(blank + 1)};
}

// The most of a bad line that an error message repeats: a huge line must
// not become a huge error.
constexpr std::size_t kEchoLimit = 200;

}  // namespace

StreamScript::StreamScript(std::istream& input, std::ostream& output, std::ostream& errors)
    : m_input(input),
      m_output(output),
      m_errors(errors)
{}

bool StreamScript::runNext(DialogWindow& dialog)
{
    std::string line;
    while (std::getline(m_input, line)) {
        ++m_lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos || line.front() == '#')
            continue;
        return runLine(dialog, line);
    }
    // Say why the program ends with the dialog still open.
    m_errors << "the input ended before the dialog did" << std::endl;
    return false;
}

bool StreamScript::fail(const std::string& message)
{
    m_errors << "script line " << m_lineNumber << ": " << message << std::endl;
    return false;
}

bool StreamScript::runLine(DialogWindow& dialog, std::string_view line)
{
    const auto [verb, rest] = splitWord(line);
    const auto controlOf = [&](std::string_view idText) -> Control* {
        const auto id = parseDecimal(idText, INT_MIN, INT_MAX);
        return id ? dialog.control(static_cast<int>(*id)) : nullptr;
    };

    if (verb == "type") {
        const auto [idText, text] = splitWord(rest);
        Control* control = controlOf(idText);
        if (control == nullptr || !control->isEdit())
            return fail("no edit with id '" + echo(idText) + "'");
        dialog.setFocus(control, FocusReason::Mouse);
        if (dialog.focus() != control)
            return fail("edit " + echo(idText) + " cannot take the focus");
        control->selectAll();
        const std::string typed = unescape(text);
        if (typed.empty())
            dialog.key(KeyEvent{Key::Delete, ModNone});
        else
            dialog.typeText(typed);
    } else if (verb == "text") {
        dialog.typeText(unescape(rest));
    } else if (verb == "click") {
        Control* control = controlOf(rest);
        if (control == nullptr)
            return fail("no control with id '" + echo(rest) + "'");
        dialog.click(control->id());
    } else if (verb == "key") {
        const auto event = parseKey(rest);
        if (!event)
            return fail("unknown key '" + echo(rest) + "'");
        dialog.key(*event);
    } else if (verb == "close" || verb == "state") {
        // These take no words; "close now" is a mistake, not a close.
        if (rest.find_first_not_of(" \t") != std::string_view::npos)
            return fail("extra words after '" + std::string(verb) + "': '" + echo(rest) + "'");
        if (verb == "close")
            dialog.closeRequest();
        else
            printState(dialog, m_output);
    } else {
        return fail("unknown action '" + echo(verb) + "'");
    }
    m_output.flush();
    return true;
}

void StreamScript::messageBoxShown(const MessageBoxWindow& box)
{
    m_output << "message " << iconName(box.icon()) << ' ' << quote(box.caption()) << ' ' << quote(box.text())
             << std::endl;
}

void StreamScript::dialogEnded(const DialogWindow& dialog)
{
    m_output << "ended " << dialog.result() << std::endl;
}

void StreamScript::printState(const DialogWindow& dialog, std::ostream& output)
{
    output << "state focus=" << (dialog.focus() != nullptr ? dialog.focus()->id() : 0) << '\n';
    for (const auto& control : dialog.controls()) {
        output << "control " << control->id() << ' ' << kindName(control->kind()) << ' '
               << (control->enabled() ? "enabled" : "disabled");
        if (control->isCheckBox())
            output << (control->checked() ? " checked" : " unchecked");
        output << ' ' << quote(control->text()) << '\n';
    }
    output << "end" << std::endl;
}

std::string StreamScript::quote(std::string_view text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\t':
            quoted += "\\t";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(c));
                quoted += hex;
            } else {
                quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

std::string StreamScript::echo(std::string_view text)
{
    std::size_t cut = text.size();
    if (cut > kEchoLimit) {
        cut = kEchoLimit;
        // Back up to the start of a UTF-8 sequence, so the cut leaves whole
        // characters.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
    }
    std::string shown = quote(text.substr(0, cut));
    shown = shown.substr(1, shown.size() - 2);  // the bytes as quote escapes them, without its quotes
    if (cut < text.size())
        shown += "...";
    return shown;
}

std::string StreamScript::unescape(std::string_view text)
{
    // Every escape that quote() writes is undone, so that a text copied from
    // a state dump types back the same bytes. Anything else stays as it is.
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (const std::optional<Unescaped> escape = escapeAt(text, i)) {
            plain += escape->byte;
            i += escape->length;
        } else {
            plain += text[i];
            ++i;
        }
    }
    return plain;
}
