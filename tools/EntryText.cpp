#include "tools/EntryText.h"

#include "formats/FieldMeaning.h"

namespace EntryText {

namespace {

// value / divisor as decimal text without trailing zeros in the fraction.
std::string decimal(DWORD value, DWORD divisor)
{
    std::string text = std::to_string(value / divisor);
    DWORD rest = value % divisor;
    if (rest == 0)
        return text;
    std::string fraction = std::to_string(rest + divisor).substr(1);  // leading zeros kept
    while (fraction.back() == '0')
        fraction.pop_back();
    return text + "." + fraction;
}

}  // namespace

std::string escapedName(std::string_view name)
{
    std::string text;
    text.reserve(name.size());
    appendEscapedName(name, text);
    return text;
}

void appendEscapedName(std::string_view name, std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F && c != '\\';
    };
    while (!name.empty()) {
        // The plain bytes up to the next that needs escaping, in one piece.
        std::size_t run = 0;
        while (run < name.size() && plain(name[run]))
            ++run;
        text.append(name.substr(0, run));
        name.remove_prefix(run);
        if (name.empty())
            break;
        const char c = name.front();
        name.remove_prefix(1);
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\t':
            text += "\\t";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        default: {
            const auto byte = static_cast<unsigned char>(c);
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
        }
    }
}

std::string systemName(DWORD standard)
{
    std::string_view name = standardName(standard);
    return name.empty() ? std::to_string(standard) : std::string(name);
}

std::string frequency(const TunProgDataTag& entry)
{
    return decimal(entry.dwFrequency, isSatellite(entry.dwStandard) ? 1000 : 1000000) + " MHz";
}

std::string polarisation(const TunProgDataTag& entry)
{
    if (!isSatellite(entry.dwStandard))
        return "-";
    return entry.bVerticalPos != 0 ? "V" : "H";
}

}  // namespace EntryText
