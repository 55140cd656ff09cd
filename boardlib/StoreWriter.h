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

private:
    enum class Stage { Header, Lines, Name, Tail };

    const ProgramList& m_list;
    ProgramList::const_iterator m_entry;
    Stage m_stage = Stage::Header;
    std::size_t m_nameDone = 0;  // of the entry's name, in Stage::Name
    std::unique_ptr<char[]> m_buffer;
};
