#include "platform/backend/headless/StreamScript.h"

#include "platform/base/DecimalText.h"
#include "platform/base/EscapedText.h"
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
    std::string bytes;   // what the escape stands for
    std::size_t length;  // of the escape in the text, backslash included
};

// The value of the count hex digits at text[at], or -1.
long hexValue(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return -1;
    long value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// The UTF-8 bytes of a character below U+10000 that is no surrogate.
std::string utf8Of(long character)
{
    const auto unit = [](long bits) { return static_cast<char>(bits); };
    if (character < 0x80)
        return std::string(1, unit(character));
    if (character < 0x800)
        return {unit(0xC0 | (character >> 6)), unit(0x80 | (character & 0x3F))};
    return {unit(0xE0 | (character >> 12)), unit(0x80 | ((character >> 6) & 0x3F)), unit(0x80 | (character & 0x3F))};
}

// The escape that starts at text[at], if one does: \t \n \r \\ \" \xHH or
// \uHHHH (a character that is no surrogate, as UTF-8).
std::optional<Unescaped> escapeAt(std::string_view text, std::size_t at)
{
    if (text[at] != '\\' || at + 1 >= text.size())
        return std::nullopt;
    switch (text[at + 1]) {
    case 't':
        return Unescaped{"\t", 2};
    case 'n':
        return Unescaped{"\n", 2};
    case 'r':
        return Unescaped{"\r", 2};
    case '\\':
    case '"':
        return Unescaped{std::string(1, text[at + 1]), 2};
    case 'x':
        if (const long byte = hexValue(text, at + 2, 2); byte >= 0)
            return Unescaped{std::string(1, static_cast<char>(byte)), 4};
        return std::nullopt;
    case 'u':
        if (const long character = hexValue(text, at + 2, 4);
            character >= 0 && (character < 0xD800 || character > 0xDFFF))
            return Unescaped{utf8Of(character), 6};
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
    appendEscapedText(text, quoted, Quotes::Escaped);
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
            plain += escape->bytes;
            i += escape->length;
        } else {
            plain += text[i];
            ++i;
        }
    }
    return plain;
}
