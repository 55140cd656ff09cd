/*
 * Formats a list's store text on several threads and hands the pieces out in list order. One mutex
 * guards three counters that keep m_released <= m_handed <= m_taken: a formatter claims a chunk by
 * raising m_taken, next() raises m_handed when it returns a piece, and its following call raises
 * m_released to free that piece's buffer. The formatting itself runs unlocked, since a claimed
 * chunk's buffer belongs to its formatter until the slot is marked Done or Failed.
 */
#include "boardlib/StoreParallelWriter.h"

#include <algorithm>
#include <new>
#include <system_error>

// The chunk count is rounded up, so 33 blocks make 3 chunks; an empty list still gets one, which
// carries the header row.
StoreParallelWriter::StoreParallelWriter(const ProgramList& list, unsigned workers)
    : m_list(list),
      m_chunks(std::max<std::size_t>(1, (list.blockCount() + kBlocksPerChunk - 1) / kBlocksPerChunk)),
      m_texts(std::size_t{workers} + 2),
      m_slots(m_texts.size(), Slot::Waiting)
{
    // Room for a chunk of lines of a usual size; a chunk of longer names
    // grows its buffer.
    constexpr std::size_t kUsualChunk = kBlocksPerChunk * ProgramList::kBlockSize * 128;
    for (StoreWriter::Text& text : m_texts)
        text.reserveMore(kUsualChunk);
    // Reserved before the first thread starts: if emplace_back had to grow the vector and threw,
    // this class's destructor would not run, and destroying a joinable std::thread ends the
    // process.
    m_threads.reserve(workers);
    for (unsigned i = 0; i < workers; ++i) {
        try {
            m_threads.emplace_back([this] { work(); });
        } catch (const std::system_error&) {
            break;  // the ones started do the work, or next() does
        }
    }
}

StoreParallelWriter::~StoreParallelWriter()
{
    {
        // Set under the mutex, so that a worker between its test of m_stop and its sleep cannot
        // miss the wake-up.
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_written.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

std::string_view StoreParallelWriter::next() noexcept
{
    std::unique_lock lock(m_mutex);
    // What was handed out before has been written: its buffer is free.
    if (m_released != m_handed) {
        m_released = m_handed;
        m_written.notify_all();
    }
    if (m_failed || m_handed == m_chunks)
        return {};
    const std::size_t chunk = m_handed;
    const std::size_t slot = chunk % m_texts.size();
    if (m_taken == chunk) {
        // Nobody has it yet: format it here rather than wait.
        ++m_taken;
        lock.unlock();
        const bool formatted = format(chunk);
        lock.lock();
        m_slots[slot] = formatted ? Slot::Done : Slot::Failed;
    }
    m_done.wait(lock, [&] { return m_slots[slot] != Slot::Waiting; });
    if (m_slots[slot] == Slot::Failed) {
        m_failed = true;
        m_stop = true;
        m_written.notify_all();
        return {};
    }
    m_slots[slot] = Slot::Waiting;  // for chunk + m_texts.size()
    ++m_handed;
    return std::string_view(m_texts[slot].bytes.get(), m_texts[slot].size);
}

void StoreParallelWriter::work() noexcept
{
    std::unique_lock lock(m_mutex);
    while (true) {
        // With 2 workers there are 4 buffers: while m_released is 0, chunks 0 to 3 may be taken,
        // but chunk 4 shares buffer 0 and waits until m_released is 1.
        m_written.wait(lock, [&] { return m_stop || (m_taken < m_chunks && m_taken < m_released + m_texts.size()); });
        if (m_stop)
            return;
        const std::size_t chunk = m_taken++;
        lock.unlock();
        const bool formatted = format(chunk);
        lock.lock();
        m_slots[chunk % m_texts.size()] = formatted ? Slot::Done : Slot::Failed;
        m_done.notify_all();
    }
}

bool StoreParallelWriter::format(std::size_t chunk) noexcept
{
    StoreWriter::Text& text = m_texts[chunk % m_texts.size()];
    text.size = 0;
    const std::size_t blocks = m_list.blockCount();
    try {
        if (chunk == 0)
            StoreWriter::appendHeader(text);
        const std::size_t first = std::min(blocks, chunk * kBlocksPerChunk);
        const std::size_t last = std::min(blocks, first + kBlocksPerChunk);
        StoreWriter::appendLines(m_list.blockStart(first), m_list.blockStart(last), text);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
