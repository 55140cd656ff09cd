#include "boardlib/Board.h"

#include "boardlib/StoreBackups.h"
#include "boardlib/StoreFile.h"
#include "boardlib/StoreNames.h"
#include "boardlib/StoreReader.h"
#include "boardlib/StoreWriter.h"
#include "record/TunProgDataTag.h"

#include <algorithm>
#include <sys/stat.h>
#include <utility>
#include <vector>

DVBErrReturn Board::open(HWND /*window*/)
{
    if (m_state != State::Closed)
        return DVB_ERR_ALREADY_OPEN;
    std::optional<StoreLocation> location = StoreLocation::fromEnvironment();
    if (!location || location->createFolder() != StoreLocation::FolderOutcome::Ready
        || location->resolveLinks() != StoreLocation::LinkOutcome::Resolved
        || location->folderTrust() != StoreLocation::Trust::Trusted)
        return DVB_ERR_STORE_UNAVAILABLE;
    switch (m_lock.acquire(location->lockPath())) {
    case BoardLock::Outcome::Locked: m_access = Access::ReadWrite; break;
    case BoardLock::Outcome::ReadOnly: m_access = Access::ReadOnly; break;
    case BoardLock::Outcome::Busy: return DVB_ERR_BUSY;
    case BoardLock::Outcome::Unavailable: return DVB_ERR_STORE_UNAVAILABLE;
    }
    // Holding the lock, no save of ours is under way: what a killed one left
    // behind can go.
    if (m_access == Access::ReadWrite)
        StoreNames::removeLeftovers(*location);
    m_backupLimit = StoreBackups::limitFromEnvironment();
    m_location = std::move(location);
    m_list.clear();
    m_state = State::Open;
    return DVB_OK;
}

DVBErrReturn Board::close(HWND /*window*/) noexcept
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    m_list.clear();
    m_lock.release();
    m_location.reset();
    m_state = State::Closed;
    return DVB_OK;
}

DVBErrReturn Board::load()
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    // Read into a new list: the old one stays untouched until the new one is
    // known to be good. The text is never held whole, so at most the two
    // lists are in memory at once.
    std::optional<ProgramList> list;
    if (const DVBErrReturn read = readList(m_location->storePath(), list); read != DVB_OK)
        return read;
    m_list = std::move(*list);
    m_state = State::Loaded;
    return DVB_OK;
}

DVBErrReturn Board::loadFrom(const char* path)
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    if (!path)
        return DVB_ERR_BAD_ARGUMENT;
    return loadExisting(path);
}

DVBErrReturn Board::loadBackup(int number)
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    const StoreBackups backups(*m_location, m_backupLimit);
    const std::vector<int> numbers = backups.numbers();
    if (!std::binary_search(numbers.begin(), numbers.end(), number))
        return DVB_ERR_NO_SUCH_BACKUP;
    return loadExisting(backups.pathOf(number));
}

DVBErrReturn Board::loadExisting(const std::string& path)
{
    // A missing file reads as the empty list for the store only.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return DVB_ERR_STORE_UNREADABLE;
    std::optional<ProgramList> list;
    if (const DVBErrReturn read = readList(path, list); read != DVB_OK)
        return read;
    m_list = std::move(*list);
    m_state = State::Loaded;
    return DVB_OK;
}

DVBErrReturn Board::readList(const std::string& path, std::optional<ProgramList>& list) const
{
    StoreReader reader;
    switch (StoreFile::read(path, reader)) {
    case StoreFile::ReadOutcome::Unreadable: return DVB_ERR_STORE_UNREADABLE;
    case StoreFile::ReadOutcome::Refused:
    case StoreFile::ReadOutcome::Empty: return DVB_ERR_STORE_MALFORMED;
    case StoreFile::ReadOutcome::TooLarge: return DVB_ERR_STORE_TOO_LARGE;
    case StoreFile::ReadOutcome::Missing:
    case StoreFile::ReadOutcome::Read: break;
    }
    list = reader.finish();
    return list ? DVB_OK : DVB_ERR_STORE_MALFORMED;
}

DVBErrReturn Board::save()
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (m_access == Access::ReadOnly)
        return DVB_ERR_STORE_NOT_WRITTEN;  // nothing could be written there
    StoreWriter writer(m_list);
    StoreFile file(m_ops, m_backupLimit);
    return file.replace(*m_location, writer) == StoreFile::WriteOutcome::Written ? DVB_OK : DVB_ERR_STORE_NOT_WRITTEN;
}

DVBErrReturn Board::count(int* count, int* highest) const noexcept
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (count)
        *count = static_cast<int>(m_list.size());
    if (highest)
        *highest = m_list.highestChannel();
    return DVB_OK;
}

DVBErrReturn Board::get(int channel, int size, TunProgDataTag* record) const
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    if (!record)
        return DVB_ERR_BAD_ARGUMENT;
    if (channel < 1)
        return DVB_ERR_BAD_CHANNEL;
    const std::optional<ProgramList::Entry> entry = m_list.find(channel);
    if (!entry)
        return DVB_ERR_NO_SUCH_CHANNEL;
    entry->toRecord(*record);
    return DVB_OK;
}

DVBErrReturn Board::set(int size, const TunProgDataTag& record)
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    if (record.nChannel < 1)
        return DVB_ERR_BAD_CHANNEL;
    const ProgramList::InsertOutcome outcome
        = m_list.insert(record.nChannel, ProgramFields::fromRecord(record), record.strName.view());
    return outcome == ProgramList::InsertOutcome::Inserted ? DVB_OK : DVB_ERR_CHANNEL_IN_USE;
}

DVBErrReturn Board::remove(int channel) noexcept
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (channel < 1)
        return DVB_ERR_BAD_CHANNEL;
    return m_list.remove(channel) == ProgramList::RemoveOutcome::Removed ? DVB_OK : DVB_ERR_NO_SUCH_CHANNEL;
}

DVBErrReturn Board::next(int after, int size, TunProgDataTag* record) const
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    if (!record)
        return DVB_ERR_BAD_ARGUMENT;
    if (after < 0)
        return DVB_ERR_BAD_CHANNEL;
    const std::optional<ProgramList::Entry> entry = m_list.next(after);
    if (!entry)
        return DVB_ERR_NO_SUCH_CHANNEL;
    entry->toRecord(*record);
    return DVB_OK;
}

DVBErrReturn Board::clear() noexcept
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    m_list.clear();
    return DVB_OK;
}

DVBErrReturn Board::nextBackup(int after, int* number, long long* savedAt, int* entries) const
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    if (after < 0 || !number)
        return DVB_ERR_BAD_ARGUMENT;
    const StoreBackups backups(*m_location, m_backupLimit);
    const std::vector<int> numbers = backups.numbers();
    const auto found = std::upper_bound(numbers.begin(), numbers.end(), after);
    if (found == numbers.end())
        return DVB_ERR_NO_SUCH_BACKUP;
    const std::string path = backups.pathOf(*found);
    if (savedAt) {
        struct stat info {};
        *savedAt = ::lstat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
    }
    if (entries) {
        std::optional<ProgramList> list;
        *entries = readList(path, list) == DVB_OK ? static_cast<int>(list->size()) : -1;
    }
    *number = *found;
    return DVB_OK;
}

DVBErrReturn Board::restore(int number)
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    const StoreBackups backups(*m_location, m_backupLimit);
    const std::vector<int> numbers = backups.numbers();
    if (!std::binary_search(numbers.begin(), numbers.end(), number))
        return DVB_ERR_NO_SUCH_BACKUP;
    std::optional<ProgramList> list;
    if (const DVBErrReturn read = readList(backups.pathOf(number), list); read != DVB_OK)
        return read;
    if (m_access == Access::ReadOnly)
        return DVB_ERR_STORE_NOT_WRITTEN;
    StoreWriter writer(*list);
    StoreFile file(m_ops, m_backupLimit);
    if (file.replace(*m_location, writer) != StoreFile::WriteOutcome::Written)
        return DVB_ERR_STORE_NOT_WRITTEN;
    m_list = std::move(*list);
    m_state = State::Loaded;
    return DVB_OK;
}

DVBErrReturn Board::checkLoaded() const noexcept
{
    switch (m_state) {
    case State::Closed: return DVB_ERR_NOT_OPEN;
    case State::Open: return DVB_ERR_NOT_LOADED;
    case State::Loaded: break;
    }
    return DVB_OK;
}
