/*
 * Derives names, records and text entries from a channel number alone: name() and record() each
 * seed a Random of their own, so repeating a call repeats its draws. record() takes its name from
 * name(), and dvbv5Entry() formats what record() returns, so both forms of an entry agree. The
 * draws of a call share one running state, so adding, removing or moving one changes the values
 * drawn after it.
 */
#include "bench/BenchRecords.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace {

// splitmix64: a good spread from consecutive seeds.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15u;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
    return x ^ (x >> 31);
}

class Random {
public:
    explicit Random(int channel) : m_state(static_cast<std::uint64_t>(channel)) {}
    // Advances the state, then reduces it to 0 to bound - 1; bound must not be zero.
    std::uint32_t below(std::uint32_t bound) { return static_cast<std::uint32_t>((m_state = mix(m_state)) % bound); }

private:
    std::uint64_t m_state;
};

// Words in several scripts; each counts its characters, not its bytes.
struct Word {
    std::string_view text;
    int characters;
};

// clang-format off
constexpr std::array<Word, 40> kWords = {{
    {"Das", 3}, {"Erste", 5}, {"HD", 2}, {"TV", 2}, {"News", 4}, {"Sport", 5}, {"Kino", 4},
    {"Télé", 4}, {"Música", 6}, {"Info", 4}, {"Kultur", 6}, {"Rai", 3}, {"Uno", 3}, {"Radio", 5},
    {"Österreich", 10}, {"Français", 8}, {"Türk", 4}, {"Polska", 6}, {"Česká", 5}, {"Magyar", 6},
    {"ΕΡΤ", 3}, {"Ελλάδα", 6}, {"Первый", 6}, {"канал", 5}, {"Россия", 6}, {"Україна", 7},
    {"日本", 2}, {"放送", 2}, {"中文", 2}, {"한국", 2}, {"Kids", 4}, {"Family", 6}, {"Premium", 7},
    {"Plus", 4}, {"Channel", 7}, {"World", 5}, {"Docu", 4}, {"Arte", 4}, {"Nord", 4}, {"Süd", 3},
}};
// clang-format on

}  // namespace

std::string BenchRecords::name(int channel)
{
    Random random(channel);
    // below(26) gives 0 to 25, so the target is 5 to 30 characters.
    const int target = 5 + static_cast<int>(random.below(26));
    std::string name;
    int characters = 0;
    while (characters < target) {
        if (characters != 0) {
            name += ' ';
            ++characters;
        }
        const Word& word = kWords[random.below(kWords.size())];
        // With a target of 8, "Sport" and a space make 6; "Premium" would make 13, so two digits
        // fill the rest. Counting characters keeps multi-byte words from shortening the name.
        if (characters + word.characters <= target) {
            name += word.text;
            characters += word.characters;
        } else {
            // Fill up with digits, as in "Sport 24".
            for (; characters < target; ++characters)
                name += static_cast<char>('0' + random.below(10));
        }
    }
    return name;
}

TunProgDataTag BenchRecords::record(int channel)
{
    // The XOR gives a seed other than the one name() uses, so the fields do not replay the draws
    // that chose the name.
    Random random(channel ^ 0x5A5A5A5A);
    TunProgDataTag r;
    r.nChannel = channel;
    r.strName = name(channel);
    r.dwFrequency = 10'700'000u + random.below(2'050) * 1'000u + random.below(4) * 250u;  // kHz
    r.dwStandard = random.below(2);
    r.wProgNr = static_cast<WORD>(random.below(65'536));
    r.wTSID = static_cast<WORD>(random.below(65'536));
    r.wNWID = static_cast<WORD>(1 + random.below(200));
    r.wServiceID = r.wProgNr;
    r.byModulation = static_cast<BYTE>(random.below(3));
    r.byFEC = static_cast<BYTE>(random.below(9));
    r.dwSymbolrate = random.below(2) != 0 ? 27'500u : 22'000u;
    r.b22kHz = r.dwFrequency >= 11'700'000u ? TRUE : FALSE;
    r.bVerticalPos = static_cast<BOOL>(random.below(2));
    r.byProgType = static_cast<BYTE>(1 + random.below(2));
    // Gives 32 to 8031, so even wTxtPID, at most 3 higher, stays within the 13 bits of a PID.
    r.wVideoPID = static_cast<WORD>(32 + random.below(8'000));
    r.wAudioPID = static_cast<WORD>(r.wVideoPID + 1);
    r.wPMTPID = static_cast<WORD>(32 + random.below(8'000));
    r.wTxtPID = random.below(2) != 0 ? static_cast<WORD>(r.wVideoPID + 3) : WORD{0};
    return r;
}

std::string BenchRecords::dvbv5Entry(int channel)
{
    // One text for each byFEC value that record() draws, 0 to 8; a wider draw there needs more
    // texts here, as the index is not checked.
    static constexpr std::array<std::string_view, 9> kFec
        = {"AUTO", "1/2", "2/3", "3/4", "5/6", "7/8", "8/9", "3/5", "9/10"};
    static constexpr std::array<std::string_view, 3> kModulation = {"QPSK", "PSK/8", "QPSK"};
    const TunProgDataTag r = record(channel);
    std::string out(1, '[');
    out += r.strName.view();
    out += "]\n";
    const auto line = [&out](std::string_view key, const std::string& value) {
        out += '\t';
        out += key;
        out += " = ";
        out += value;
        out += '\n';
    };
    line("SERVICE_ID", std::to_string(r.wServiceID));
    line("VIDEO_PID", std::to_string(r.wVideoPID));
    line("AUDIO_PID", std::to_string(r.wAudioPID));
    line("POLARIZATION", r.bVerticalPos ? "VERTICAL" : "HORIZONTAL");
    line("FREQUENCY", std::to_string(r.dwFrequency));
    line("INVERSION", "AUTO");
    // The record counts in thousands: 27,500 is written as 27500000.
    line("SYMBOL_RATE", std::to_string(r.dwSymbolrate * 1'000u));
    line("INNER_FEC", std::string(kFec[r.byFEC]));
    line("MODULATION", std::string(kModulation[r.byModulation]));
    // Only value 1 maps to PSK/8 above, so it alone gets DVBS2; 0 and 2 are both QPSK with DVBS.
    line("DELIVERY_SYSTEM", r.byModulation == 1 ? "DVBS2" : "DVBS");
    out += '\n';
    return out;
}
