#pragma once
// The store's text: UTF-8, one header row naming the fields, then one entry a
// line in ascending channel order. Every line, the header included, ends in
// "\n"; fields are separated by single tabs, in record order:
//
//   Channel Name Frequency Standard ExtraInfo ProgNr TSID NWID ServiceID
//   Modulation FEC Symbolrate 22kHz VerticalPos ProgType VideoPID AudioPID
//   PMTPID TxtPID SubtitlingPID DataPID IPFilter Reserved1 Reserved2
//
// Numbers are plain decimal digits: no sign, no blanks, no empty field.
// Channel is at least 1 and fits an int; the other numbers fit their field's
// width (32, 16 or 8 bits). Leading zeros are accepted on reading and never
// written. The flags 22kHz and VerticalPos are exactly "0" or "1".
//
// The name may hold any bytes (UTF-8 or not). It is escaped: backslash as
// "\\", tab as "\t", newline as "\n", carriage return as "\r", NUL as "\0";
// every other byte stands for itself. On reading, any other backslash
// sequence, a lone trailing backslash, and a raw carriage return or NUL are
// malformed.
//
// Reading is strict; the whole text is refused when any of these hold: the
// header row differs in any byte (a byte order mark included); a line has
// other than 24 fields (a blank line included); a field breaks the rules
// above; a channel appears twice; the text does not end in "\n" (a store cut
// short by a full disk ends that way). The empty text and the header alone
// are both an empty list. A "\r\n" line end is malformed (the "\r" makes the
// last number non-decimal). Entries may come in any channel order on reading.

#include "boardlib/ProgramList.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class StoreFormat {
public:
    // The header row, without its "\n".
    static std::string_view header() noexcept;

    // The whole store text for list, in memory (StoreWriter makes it piece
    // by piece). Throws std::bad_alloc.
    static std::string format(const ProgramList& list);
    // The list that a whole text describes, or std::nullopt when text is
    // malformed (StoreReader takes it piece by piece). Throws std::bad_alloc.
    static std::optional<ProgramList> parse(std::string_view text);

    // Escapes name from its byte `done` on into [out, end) as far as it fits,
    // a run of plain bytes at a time, and moves done past what was written.
    // An escaped byte goes out whole or not at all. Returns the new end of
    // the output.
    static char* escapeName(std::string_view name, std::size_t& done, char* out, char* end) noexcept;
    // Appends to name what the escaped field stands for; false when the
    // field is malformed (name then holds a part of it). Throws std::bad_alloc.
    static bool unescapeName(std::string_view field, std::string& name);
    // Whether the reader must look at byte c in a name field: the field's end
    // ("\t"), the line's end, an escape, or a byte that may not stand raw.
    static bool stopsName(char c) noexcept { return kNameStops[static_cast<unsigned char>(c)]; }

private:
    static constexpr std::array<bool, 256> kNameStops = [] {
        std::array<bool, 256> table{};
        for (const char c : {'\\', '\t', '\n', '\r', '\0'})
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
};
