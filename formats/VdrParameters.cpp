/*
 * Reads and writes parameter strings by way of an array indexed by letter and a bit mask of the
 * letters present. parse takes one letter at a time, checks its number with validValue and stores
 * it through set; appendTo walks the mask to write the letters back. The code rate and modulation
 * tables serve both the check and the conversions, so a number that parse accepts for C, D or M
 * also converts.
 */
#include "formats/VdrParameters.h"

#include <linux/dvb/frontend.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <initializer_list>
#include <utility>

namespace {

// clang-format off
constexpr std::pair<int, fe_code_rate> kCodeRates[] = {
    {0, FEC_NONE},   {12, FEC_1_2},  {23, FEC_2_3},  {34, FEC_3_4},  {35, FEC_3_5},
    {45, FEC_4_5},   {56, FEC_5_6},  {67, FEC_6_7},  {78, FEC_7_8},  {89, FEC_8_9},
    {910, FEC_9_10}, {25, FEC_2_5},  {999, FEC_AUTO},
};
constexpr std::pair<int, fe_modulation> kModulations[] = {
    {2, QPSK},      {5, PSK_8},     {6, APSK_16},   {7, APSK_32},   {10, VSB_8},
    {11, VSB_16},   {12, DQPSK},    {16, QAM_16},   {32, QAM_32},   {64, QAM_64},
    {128, QAM_128}, {256, QAM_256}, {999, QAM_AUTO},
};
// clang-format on

// The letters followed by a number, by letter from 'A'.
constexpr std::array<bool, 26> kNumberLetters = [] {
    // Has to name the same letters as the cases of validValue: a letter only here would have every
    // value refused, and one only there would be refused as unknown.
    std::array<bool, 26> table{};
    for (const char letter : std::string_view("BCDGIMNOPQSTXY"))
        table[static_cast<std::size_t>(letter - 'A')] = true;
    return table;
}();

bool oneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether VDR knows value for letter; false for an unknown letter.
bool validValue(char letter, int value)
{
    switch (letter) {
    case 'B':
        return oneOf(value, {5, 6, 7, 8, 10, 1712});
    case 'C':
    case 'D':
        return VdrParameters::codeRateFromVdr(value).has_value();
    case 'G':
        return oneOf(value, {4, 8, 16, 32, 128, 19128, 19256, 999});
    case 'I':
    case 'N':
        return oneOf(value, {0, 1, 999});
    case 'M':
        return VdrParameters::modulationFromVdr(value).has_value();
    case 'O':
        return oneOf(value, {0, 20, 25, 35, 999});
    case 'P':
        return value >= 0 && value <= 255;
    case 'Q':
        return value >= 0 && value <= 65535;
    case 'S':
    case 'X':
        return oneOf(value, {0, 1});
    case 'T':
        return oneOf(value, {1, 2, 4, 8, 16, 32, 999});
    case 'Y':
        return oneOf(value, {0, 1, 2, 4, 999});
    default:
        return false;
    }
}

}  // namespace

std::optional<VdrParameters> VdrParameters::parse(std::string_view text, std::string& error)
{
    VdrParameters parameters;
    std::size_t i = 0;
    while (i < text.size()) {
        // Lower case is folded by hand for ASCII only; the message for an unknown letter quotes
        // the character as it stood in the text.
        const char letter = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        ++i;
        // These four letters take no number, and a later one replaces an earlier one: "HV" ends as
        // 'V'.
        if (letter == 'H' || letter == 'V' || letter == 'L' || letter == 'R') {
            parameters.m_polarisation = letter;
            continue;
        }
        if (letter < 'A' || letter > 'Z' || !kNumberLetters[static_cast<std::size_t>(letter - 'A')]) {
            error = "unknown parameter letter '" + std::string(1, text[i - 1]) + "'";
            return std::nullopt;
        }
        std::size_t end = i;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        // Up to 9 digits cannot overflow; VDR's values have at most 5.
        int value = 0;
        for (std::size_t k = i; k < end; ++k)
            value = end - i <= 9 ? value * 10 + (text[k] - '0') : 0;
        // Reached with value 0 both when no digit follows and when there are more than 9, so this
        // check must come before validValue, which accepts 0 for several letters.
        if (end == i || end - i > 9) {
            error = "parameter '" + std::string(1, letter) + "' needs a number";
            return std::nullopt;
        }
        if (!validValue(letter, value)) {
            error = "parameter " + std::string(1, letter) + std::to_string(value) + " has a value VDR does not know";
            return std::nullopt;
        }
        // A repeated letter overwrites its earlier number: "M2M5" ends with 5.
        parameters.set(letter, value);
        i = end;
    }
    return parameters;
}

void VdrParameters::set(char letter, int value)
{
    const auto index = static_cast<std::size_t>(letter - 'A');
    m_values[index] = value;
    const std::uint32_t bit = std::uint32_t(1) << index;
    // The mask and the array change together: a negative value stores an absent letter and clears
    // its bit. The letter must be from 'A' to 'Z', as the index is not checked.
    m_letters = value < 0 ? m_letters & ~bit : m_letters | bit;
}

void VdrParameters::appendTo(std::string& out) const
{
    if (m_polarisation != 0)
        out += m_polarisation;
    // Clearing the lowest set bit each round visits the letters alphabetically: with C and S set,
    // bits 2 and 18, C is written first and then S.
    for (std::uint32_t rest = m_letters; rest != 0; rest &= rest - 1) {
        const auto index = static_cast<std::size_t>(std::countr_zero(rest));
        // Room for the letter and the at most 10 digits of a non-negative int; a set bit means the
        // value is not negative.
        char buffer[16];
        buffer[0] = static_cast<char>('A' + index);
        const auto end = std::to_chars(buffer + 1, buffer + sizeof buffer, m_values[index]).ptr;
        out.append(buffer, end);
    }
}

std::optional<BYTE> VdrParameters::codeRateFromVdr(int value)
{
    for (const auto& [vdr, kernel] : kCodeRates) {
        if (vdr == value)
            return static_cast<BYTE>(kernel);
    }
    return std::nullopt;
}

std::optional<int> VdrParameters::codeRateToVdr(DWORD codeRate)
{
    for (const auto& [vdr, kernel] : kCodeRates) {
        // Compared at full DWORD width, so a value above 255 is not cut down to a BYTE that
        // happens to match.
        if (static_cast<DWORD>(kernel) == codeRate)
            return vdr;
    }
    return std::nullopt;
}

std::optional<BYTE> VdrParameters::modulationFromVdr(int value)
{
    for (const auto& [vdr, kernel] : kModulations) {
        if (vdr == value)
            return static_cast<BYTE>(kernel);
    }
    return std::nullopt;
}

std::optional<int> VdrParameters::modulationToVdr(DWORD modulation)
{
    for (const auto& [vdr, kernel] : kModulations) {
        if (static_cast<DWORD>(kernel) == modulation)
            return vdr;
    }
    return std::nullopt;
}
