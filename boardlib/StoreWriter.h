#pragma once
// Makes a list's store text (see StoreFormat) piece by piece, each piece
// formatted into one buffer of kChunkSize bytes as the store file asks for
// it: the whole text is never in memory. A name longer than a buffer is
// spread over as many pieces as it needs.

#include "boardlib/ProgramList.h"
#include "boardlib/StoreFile.h"

#include <cstddef>
#include <memory>
#include <string_view>

class StoreWriter final : public StoreFile::Source {
public:
    static constexpr std::size_t kChunkSize = std::size_t{256} * 1024;

    // list must stay unchanged while this writer is in use. Allocates the
    // buffer: throws std::bad_alloc (and nothing after).
    explicit StoreWriter(const ProgramList& list);

    std::string_view next() noexcept override;

    // Text that grows as lines are added to it.
    struct Text {
        std::unique_ptr<char[]> bytes;
        std::size_t capacity = 0;
        std::size_t size = 0;

        // Room for at least `more` bytes after size. Throws std::bad_alloc
        // (the text unchanged).
        void reserveMore(std::size_t more);
    };
    // Adds the header row to text. Throws std::bad_alloc.
    static void appendHeader(Text& text);
    // Adds the lines of the entries [from, to) to text, exactly as next()
    // writes them. Throws std::bad_alloc (the lines added so far stay).
    static void appendLines(ProgramList::const_iterator from, ProgramList::const_iterator to, Text& text);

private:
    enum class Stage { Header, Lines, Name, Tail };

    const ProgramList& m_list;
    ProgramList::const_iterator m_entry;
    Stage m_stage = Stage::Header;
    std::size_t m_nameDone = 0;  // of the entry's name, in Stage::Name
    std::unique_ptr<char[]> m_buffer;
};
