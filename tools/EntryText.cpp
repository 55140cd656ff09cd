/*
 * Formats single fields of an entry as display text. Whether the standard is a satellite one
 * decides both the frequency's divisor and whether a polarisation is shown.
 */
#include "tools/EntryText.h"

#include "formats/FieldMeaning.h"
#include "platform/base/EscapedText.h"

namespace EntryText {

namespace {

// value / divisor as decimal text without trailing zeros in the fraction.
std::string decimal(DWORD value, DWORD divisor)
{
    std::string text = std::to_string(value / divisor);
    DWORD rest = value % divisor;
    if (rest == 0)
        return text;
    // Adding the divisor, a power of ten, puts a 1 before the padded digits, and substr drops it:
    // 10714250 by 1000 leaves 250, 1250 gives "250", trimmed to "25". As rest is not 0, the
    // trimming stops at a nonzero digit.
    std::string fraction = std::to_string(rest + divisor).substr(1);  // leading zeros kept
    while (fraction.back() == '0')
        fraction.pop_back();
    return text + "." + fraction;
}

}  // namespace

std::string escapedName(std::string_view name)
{
    return escapedText(name);
}

void appendEscapedName(std::string_view name, std::string& text)
{
    appendEscapedText(name, text);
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
