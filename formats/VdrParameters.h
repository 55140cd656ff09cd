#pragma once
// VDR's transponder parameter string ("HC23M5O35S1", "B8C23D0G4M16S0T8Y0"):
// the polarisation letter and letters each followed by a number, with the
// values VDR knows, and the maps between VDR's numbers and the kernel's.

#include "platform/base/WinTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class VdrParameters {
public:
    // No polarisation and no letter.
    VdrParameters() { m_values.fill(-1); }

    // Parses text; nullopt with error set when a letter is unknown, lacks its
    // number or has a value VDR does not know. Letters may be lower case.
    static std::optional<VdrParameters> parse(std::string_view text, std::string& error);

    // 'H', 'V', 'L', 'R', or 0 for none.
    char polarisation() const { return m_polarisation; }
    void setPolarisation(char letter) { m_polarisation = letter; }
    // The number after letter ('A' ... 'Z'), nullopt when it is absent.
    std::optional<int> value(char letter) const
    {
        const int stored = m_values[static_cast<std::size_t>(letter - 'A')];
        return stored < 0 ? std::nullopt : std::optional<int>(stored);
    }
    void set(char letter, int value);
    // One bit a letter that has a number, bit 0 for 'A'.
    std::uint32_t letters() const { return m_letters; }

    // VDR's order: the polarisation first, then the letters alphabetically.
    void appendTo(std::string& out) const;

    // VDR's code rate numbers (0, 12, 23 ... 910, 999) and modulation
    // numbers (2 QPSK, 5 8PSK ... 256, 999 auto) <-> enum fe_code_rate and
    // enum fe_modulation. nullopt where the other side has no such value.
    static std::optional<BYTE> codeRateFromVdr(int value);
    static std::optional<int> codeRateToVdr(DWORD codeRate);
    static std::optional<BYTE> modulationFromVdr(int value);
    static std::optional<int> modulationToVdr(DWORD modulation);

private:
    char m_polarisation = 0;
    std::array<int, 26> m_values{};  // by letter; -1: absent
    std::uint32_t m_letters = 0;     // the letters whose value is not absent
};
