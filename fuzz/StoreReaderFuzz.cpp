// The store reader on any text, fed in pieces of whole lines as the store
// file feeds it: no crash, no hang, and every text it accepts comes back the
// same through a write and a second read (the writer's text is a fixed
// point).
//
// Input: one byte choosing how many lines go into each piece, then the text.

#include "boardlib/StoreReader.h"
#include "boardlib/StoreWriter.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Feeds text to reader in pieces of `linesPerPiece` whole lines, the rest
// without its "\n" last, as StoreFile::read does. False when refused.
bool feed(StoreReader& reader, std::string_view text, std::size_t linesPerPiece)
{
    while (!text.empty()) {
        std::size_t end = 0;
        for (std::size_t lines = 0; lines < linesPerPiece; ++lines) {
            const std::size_t newline = text.find('\n', end);
            if (newline == std::string_view::npos)
                break;
            end = newline + 1;
        }
        if (end == 0)
            end = text.find('\n') == std::string_view::npos ? text.size() : text.find('\n') + 1;
        if (!reader.take(text.substr(0, end)))
            return false;
        text.remove_prefix(end);
    }
    return true;
}

std::string written(const ProgramList& list)
{
    StoreWriter writer(list);
    std::string text;
    for (std::string_view piece = writer.next(); !piece.empty(); piece = writer.next())
        text += piece;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t linesPerPiece = 1 + data[0] % 8;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    StoreReader reader;
    const bool taken = feed(reader, text, linesPerPiece);
    std::optional<ProgramList> list = reader.finish();
    if (!taken && list)
        __builtin_trap();  // a refused text must not give a list
    if (!list)
        return 0;

    const std::string once = written(*list);
    StoreReader again;
    if (!feed(again, once, 3))
        __builtin_trap();
    std::optional<ProgramList> reread = again.finish();
    if (!reread || !(*reread == *list) || written(*reread) != once)
        __builtin_trap();
    return 0;
}
