#pragma once
// Makes a large list's store text like StoreWriter, byte for byte the same,
// but formats it on worker threads while the store file writes what is done.
//
// The list is cut into chunks of kBlocksPerChunk blocks. Up to `workers`
// threads format the chunks in order, each into one of a ring of buffers
// (one per thread, and two more), and next() hands them out in order; a
// buffer is formatted again only after the store file has written it, so
// memory stays at the ring whatever the list's size. When next() finds its
// chunk not yet taken, it formats it itself: with no worker at all (none
// could be started) the text is made on the calling thread alone.
//
// The threads start in the constructor and are stopped and joined by the
// destructor, so nothing outlives the save; they only read the list, which
// must stay unchanged meanwhile, and touch no string table handle.

#include "boardlib/ProgramList.h"
#include "boardlib/StoreFile.h"
#include "boardlib/StoreWriter.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

class StoreParallelWriter final : public StoreFile::Source {
public:
    static constexpr std::size_t kBlocksPerChunk = 16;

    // Allocates the buffers and starts the threads (fewer if not all can be
    // started). Throws std::bad_alloc, having started none.
    StoreParallelWriter(const ProgramList& list, unsigned workers);
    StoreParallelWriter(const StoreParallelWriter&) = delete;
    StoreParallelWriter& operator=(const StoreParallelWriter&) = delete;
    ~StoreParallelWriter();

    std::string_view next() noexcept override;
    bool failed() const noexcept override { return m_failed; }

    // How many threads were started (for tests).
    std::size_t workers() const noexcept { return m_threads.size(); }

private:
    enum class Slot { Waiting, Done, Failed };

    void work() noexcept;
    // Formats chunk into its buffer; false when memory ran out.
    bool format(std::size_t chunk) noexcept;

    const ProgramList& m_list;
    std::size_t m_chunks;
    std::vector<StoreWriter::Text> m_texts;  // chunk c in m_texts[c % size]
    std::vector<Slot> m_slots;               // of m_texts, for the chunk due there

    std::mutex m_mutex;
    std::condition_variable m_done;     // a chunk is formatted
    std::condition_variable m_written;  // a buffer may be formatted again, or stop
    std::size_t m_taken = 0;            // chunks taken by a formatter
    std::size_t m_handed = 0;           // chunks handed out by next()
    std::size_t m_released = 0;         // chunks whose buffer is free again
    bool m_stop = false;
    bool m_failed = false;
    std::vector<std::thread> m_threads;
};
