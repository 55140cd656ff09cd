/*
 * Keeps one program list in memory and carries it between the caller, the store and the store's
 * backups, turning each helper's outcome into a DVB code. Opening settles the store's path and
 * takes the lock, loading or replacing fills m_list, and the record calls then work on m_list
 * alone until writeStore puts a list on disk. A list that arrives whole is read or built aside and
 * moved into m_list last, so a failure leaves the old one. m_keepStore remembers from call to call
 * whether the list still stems from the store, and so whether the next save must keep a backup.
 */
#include "boardlib/Board.h"

#include "boardlib/ListBuilder.h"
#include "boardlib/ListRenumbering.h"
#include "boardlib/StoreBackups.h"
#include "boardlib/StoreFile.h"
#include "boardlib/StoreNames.h"
#include "boardlib/StoreReader.h"
#include "boardlib/StoreWriter.h"
#include "record/TunProgDataTag.h"

#include <algorithm>
#include <climits>
#include <span>
#include <sys/stat.h>
#include <utility>
#include <vector>

// The location stays in a local until the lock is held, and m_state changes last, so a refused
// open leaves the board closed and ready for another try.
DVBErrReturn Board::open(HWND /*window*/, Purpose purpose)
{
    if (m_state != State::Closed)
        return DVB_ERR_ALREADY_OPEN;
    std::optional<StoreLocation> location = StoreLocation::fromEnvironment();
    if (!location)
        return DVB_ERR_STORE_UNAVAILABLE;
    // Settling comes before locking because the lock file lies beside the store: its folder has to
    // be there first, and a path naming a device or a folder is refused before anything is
    // created.
    switch (location->settle(purpose == Purpose::Writing ? StoreLocation::Use::Writing : StoreLocation::Use::Reading)) {
    case StoreLocation::Settled::Ready:
        break;
    case StoreLocation::Settled::Unavailable:
        return DVB_ERR_STORE_UNAVAILABLE;
    case StoreLocation::Settled::NotARegularFile:
        return DVB_ERR_STORE_UNREADABLE;
    }
    // Readers share the lock, so several may have the board open together, while a writer shuts
    // out readers and other writers alike.
    const BoardLock::Outcome locked = purpose == Purpose::Writing ? m_lock.acquire(location->lockPath())
                                                                  : m_lock.acquireShared(location->lockPath());
    switch (locked) {
    case BoardLock::Outcome::Locked:
        m_access = Access::ReadWrite;
        break;
    // Not a failure: the board opens and can load, and writeStore and prune look at m_access later
    // to refuse.
    case BoardLock::Outcome::ReadOnly:
        m_access = Access::ReadOnly;
        break;
    case BoardLock::Outcome::Busy:
        return DVB_ERR_BUSY;
    case BoardLock::Outcome::Unavailable:
        return DVB_ERR_STORE_UNAVAILABLE;
    }
    // Holding the lock, no save of ours is under way: what a killed one left
    // behind can go.
    if (m_access == Access::ReadWrite)
        StoreNames::removeLeftovers(*location);
    // Read once per opening: a change of the environment while the board is open has no effect on
    // its saves.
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
    // open does not reset this member or the next two, so close has to: otherwise an old fault, an
    // old note or a pending duty to back up would carry over into the next opening.
    m_loadFault = StoreFault{};
    m_saveNote = SaveNote{};
    m_keepStore = KeepStore::AsConfigured;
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
    // Only load asks readList for the fault. The calls that read other files pass none, so
    // storeError goes on speaking of the store itself and not of some backup.
    StoreFault fault;
    if (const DVBErrReturn read = readList(m_location->storePath(), list, &fault); read != DVB_OK) {
        m_loadFault = std::move(fault);
        return read;
    }
    m_list = std::move(*list);
    m_loadFault = StoreFault{};
    m_state = State::Loaded;
    // List and store agree again, so a backup that an earlier replace or loadFrom had made
    // compulsory is no longer needed.
    m_keepStore = KeepStore::AsConfigured;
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

// Also makes the closed-board check for loadBackup and restore, which have none of their own. path
// is written only on DVB_OK.
DVBErrReturn Board::backupPath(int number, std::string& path) const
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    const StoreBackups backups(*m_location, m_backupLimit);
    const std::vector<int> numbers = backups.numbers();
    // The search relies on numbers() being in ascending order. A number that is not listed is
    // refused here, before a path is made from it.
    if (!std::binary_search(numbers.begin(), numbers.end(), number))
        return DVB_ERR_NO_SUCH_BACKUP;
    path = backups.pathOf(number);
    return DVB_OK;
}

DVBErrReturn Board::loadBackup(int number)
{
    std::string path;
    if (const DVBErrReturn found = backupPath(number, path); found != DVB_OK)
        return found;
    return loadExisting(path);
}

DVBErrReturn Board::loadExisting(const std::string& path)
{
    // A missing file reads as the empty list for the store only.
    struct stat info {};
    // Without this check a mistyped path would come back from readList as an empty list and
    // replace the one in memory. Any failure of lstat counts, such as a folder that may not be
    // searched.
    if (::lstat(path.c_str(), &info) != 0)
        return DVB_ERR_STORE_UNREADABLE;
    std::optional<ProgramList> list;
    if (const DVBErrReturn read = readList(path, list); read != DVB_OK)
        return read;
    m_list = std::move(*list);
    m_state = State::Loaded;
    m_keepStore = KeepStore::Always;  // the list no longer comes from the store
    return DVB_OK;
}

// On DVB_OK the list holds a value, which callers dereference without a further test; on any other
// code it must not be used. fault may be null and is written only on failure.
DVBErrReturn Board::readList(const std::string& path, std::optional<ProgramList>& list, StoreFault* fault) const
{
    StoreReader reader;
    StoreFault found;
    DVBErrReturn code = DVB_OK;
    switch (StoreFile::read(path, reader)) {
    case StoreFile::ReadOutcome::Unreadable:
        code = DVB_ERR_STORE_UNREADABLE;
        found.reason = "the store cannot be read, or is not a regular file";
        break;
    case StoreFile::ReadOutcome::Refused:
        code = DVB_ERR_STORE_MALFORMED;
        found = StoreFault{reader.faultLine(), reader.faultReason()};
        break;
    case StoreFile::ReadOutcome::Empty:
        code = DVB_ERR_STORE_MALFORMED;
        found.reason = "an empty file, not even the header row (a save always writes it)";
        break;
    case StoreFile::ReadOutcome::TooLarge:
        code = DVB_ERR_STORE_TOO_LARGE;
        found.reason = "the store is larger than 2 GiB";
        break;
    // With no file the reader was given no text, and finish() then yields the empty list. A text
    // read to its end can still be refused by finish(), hence the second look for a fault.
    case StoreFile::ReadOutcome::Missing:
    case StoreFile::ReadOutcome::Read:
        list = reader.finish();
        if (!list) {
            code = DVB_ERR_STORE_MALFORMED;
            found = StoreFault{reader.faultLine(), reader.faultReason()};
        }
        break;
    }
    if (code != DVB_OK && fault)
        *fault = std::move(found);
    return code;
}

DVBErrReturn Board::save()
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    const DVBErrReturn written = writeStore(
        m_list, m_keepStore == KeepStore::Always ? StoreFile::Backup::Required : StoreFile::Backup::AsConfigured);
    // Cleared only once the write has succeeded: if the first save after a replace fails for lack
    // of space, the next try still insists on the backup.
    if (written == DVB_OK)
        m_keepStore = KeepStore::AsConfigured;
    return written;
}

// Takes the list as a parameter, not m_list, so that restore can write a backup's list before
// adopting it.
DVBErrReturn Board::writeStore(const ProgramList& list, StoreFile::Backup backup)
{
    // Reset before the read-only check, so that a refused save does not show the note of an
    // earlier one.
    m_saveNote = SaveNote{};
    if (m_access == Access::ReadOnly)
        return DVB_ERR_STORE_NOT_WRITTEN;  // nothing could be written there
    StoreFile file(m_ops, m_backupLimit);
    StoreWriter writer(list);
    const StoreFile::WriteOutcome outcome = file.replace(*m_location, writer, backup);
    // The note is taken over whatever the outcome, since NoBackup accompanies a store that was
    // written.
    switch (file.note()) {
    case StoreFile::Note::None:
        break;
    case StoreFile::Note::NoBackup:
        m_saveNote = SaveNote{DVB_NOTE_NO_BACKUP, file.reason()};
        break;
    case StoreFile::Note::NoSpace:
        m_saveNote = SaveNote{DVB_NOTE_NO_SPACE, file.reason()};
        break;
    case StoreFile::Note::BackupRequired:
        m_saveNote = SaveNote{DVB_NOTE_BACKUP_REQUIRED, file.reason()};
        break;
    }
    return outcome == StoreFile::WriteOutcome::Written ? DVB_OK : DVB_ERR_STORE_NOT_WRITTEN;
}

DVBErrReturn Board::saveNote(int* note, char* reason, int size) const noexcept
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    if (size < 0 || (size > 0 && !reason))
        return DVB_ERR_BAD_ARGUMENT;
    if (note)
        *note = static_cast<int>(m_saveNote.note);
    copyText(m_saveNote.reason, reason, size);
    return DVB_OK;
}

// With size 5 the text "no space" becomes "no s" and a NUL; size 1 gives the NUL alone. Size 0
// writes nothing, which is why target may then be null.
void Board::copyText(const std::string& text, char* target, int size) noexcept
{
    if (size <= 0)
        return;
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    text.copy(target, copied);
    target[copied] = '\0';
}

DVBErrReturn Board::nextForeignBackup(int after, int* number, unsigned* owner) const
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    if (after < 0 || !number)
        return DVB_ERR_BAD_ARGUMENT;
    // The first number above after is returned, so foreign() must be in ascending order. With
    // names numbered 3 and 7, after 0 gives 3, after 3 gives 7, and after 7 gives
    // DVB_ERR_NO_SUCH_BACKUP.
    for (const StoreBackups::Foreign& name : StoreBackups(*m_location, m_backupLimit).foreign()) {
        if (name.number <= after)
            continue;
        *number = name.number;
        if (owner)
            *owner = static_cast<unsigned>(name.owner);
        return DVB_OK;
    }
    return DVB_ERR_NO_SUCH_BACKUP;
}

DVBErrReturn Board::prune(int keep, int* removed)
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    if (keep < 0)
        return DVB_ERR_BAD_ARGUMENT;
    // Set before the read-only refusal, so that a refused call reports 0 and not whatever the
    // caller's variable held.
    if (removed)
        *removed = 0;
    if (m_access == Access::ReadOnly)
        return DVB_ERR_STORE_NOT_WRITTEN;
    int gone = 0;
    const bool done = StoreBackups(*m_location, m_backupLimit).removeOldest(m_ops, keep, gone);
    // Reported on failure too: the backups removed before the one that could not be are gone for
    // good.
    if (removed)
        *removed = gone;
    return done ? DVB_OK : DVB_ERR_STORE_NOT_WRITTEN;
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

// Leaves the channel to the caller, because the lowest value allowed differs: 1 for get, 0 for
// next.
DVBErrReturn Board::checkRecordCall(int size, const TunProgDataTag* record) const noexcept
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    if (!record)
        return DVB_ERR_BAD_ARGUMENT;
    return DVB_OK;
}

// The record is not touched when there is no entry. Callers must have ruled out a null pointer
// already, as they dereference it to make the call.
DVBErrReturn Board::copyEntry(const std::optional<ProgramList::Entry>& entry, TunProgDataTag& record)
{
    if (!entry)
        return DVB_ERR_NO_SUCH_CHANNEL;
    entry->toRecord(record);
    return DVB_OK;
}

DVBErrReturn Board::get(int channel, int size, TunProgDataTag* record) const
{
    if (const DVBErrReturn checked = checkRecordCall(size, record); checked != DVB_OK)
        return checked;
    if (channel < 1)
        return DVB_ERR_BAD_CHANNEL;
    return copyEntry(m_list.find(channel), *record);
}

DVBErrReturn Board::set(int size, const TunProgDataTag& record)
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    if (record.nChannel < 1)
        return DVB_ERR_BAD_CHANNEL;
    // No search beforehand: insert itself has to refuse a channel already in use.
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
    if (const DVBErrReturn checked = checkRecordCall(size, record); checked != DVB_OK)
        return checked;
    if (after < 0)
        return DVB_ERR_BAD_CHANNEL;
    // Strictly above after: with entries 2 and 5, after 0 gives 2, after 2 gives 5, and after 5
    // gives DVB_ERR_NO_SUCH_CHANNEL.
    return copyEntry(m_list.next(after), *record);
}

DVBErrReturn Board::clear() noexcept
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    // The board stays loaded, so a save after this writes an empty list over the store.
    m_list.clear();
    return DVB_OK;
}

// Does not check the board's state, as its callers differ: setMany needs a loaded board, replace
// only an open one.
DVBErrReturn Board::buildList(int size, const TunProgDataTag* records, int count, std::optional<ProgramList>& list)
{
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    // Has to come before the cast below, which would turn a count of -1 into a huge span. A count
    // of 0 with null records is valid and builds an empty list.
    if (count < 0 || (count > 0 && !records))
        return DVB_ERR_BAD_ARGUMENT;
    return ListBuilder::build(std::span(records, static_cast<std::size_t>(count)), list);
}

DVBErrReturn Board::setMany(int size, const TunProgDataTag* records, int count)
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    // The records become a list of their own first, so a bad channel or a duplicate among them is
    // found before m_list is touched.
    std::optional<ProgramList> added;
    if (const DVBErrReturn built = buildList(size, records, count, added); built != DVB_OK)
        return built;
    if (m_list.empty()) {
        m_list = std::move(*added);
        return DVB_OK;
    }
    // Every channel is checked before the first is added, so a clash needs nothing undone.
    for (const ProgramList::Entry entry : *added) {
        if (m_list.find(entry.channel))
            return DVB_ERR_CHANNEL_IN_USE;
    }
    // Into a list with entries: one at a time, taken out again if memory
    // runs out half way.
    std::size_t done = 0;
    try {
        for (const ProgramList::Entry entry : *added) {
            m_list.append(entry.channel, entry.fields, entry.name);
            ++done;
        }
    } catch (...) {
        // The entries come in the same order as above, so the first done of them are those to take
        // out. If the third append throws, done is 2: two entries are removed, and at the third
        // done is 0 and the loop ends.
        for (const ProgramList::Entry entry : *added) {
            if (done-- == 0)
                break;
            m_list.remove(entry.channel);
        }
        throw;
    }
    return DVB_OK;
}

DVBErrReturn Board::replace(int size, const TunProgDataTag* records, int count, int* replaced)
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    std::optional<ProgramList> list;
    if (const DVBErrReturn built = buildList(size, records, count, list); built != DVB_OK)
        return built;
    // Counted after the records have proved good and before m_list is overwritten. On a board not
    // yet loaded m_list is empty whatever the store holds, so the store's lines are counted
    // instead.
    if (replaced && m_state == State::Loaded) {
        *replaced = static_cast<int>(m_list.size());
    } else if (replaced) {
        *replaced = StoreFile::countEntryLines(m_location->storePath());
    }
    m_list = std::move(*list);
    m_state = State::Loaded;
    // The new list was not derived from the store, so the next save must keep what it overwrites.
    m_keepStore = KeepStore::Always;
    return DVB_OK;
}

DVBErrReturn Board::storeError(int* line, char* reason, int size) const noexcept
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    if (size < 0 || (size > 0 && !reason))
        return DVB_ERR_BAD_ARGUMENT;
    // Capped, as a larger line number would not fit an int.
    if (line)
        *line = static_cast<int>(std::min<std::size_t>(m_loadFault.line, INT_MAX));
    copyText(m_loadFault.reason, reason, size);
    return DVB_OK;
}

DVBErrReturn Board::storePath(char* path, int size, int* length) const noexcept
{
    if (m_state == State::Closed)
        return DVB_ERR_NOT_OPEN;
    const std::string& store = m_location->storePath();
    // Written before size is judged, so a caller can ask with a null path and size 0, then call
    // again with the length plus 1.
    if (length)
        *length = static_cast<int>(std::min<std::size_t>(store.size(), INT_MAX));
    // An equal size is refused because the NUL needs a byte too: a path of 10 bytes takes a size
    // of 11. The negative test comes first, since the cast would make such a size huge.
    if (size < 0 || static_cast<std::size_t>(size) <= store.size())
        return size == 0 && !path ? DVB_OK : DVB_ERR_BAD_SIZE;
    if (!path)
        return DVB_ERR_BAD_ARGUMENT;
    store.copy(path, store.size());
    path[store.size()] = '\0';
    return DVB_OK;
}

DVBErrReturn Board::renumber(int count, const int* channels, const int* newChannels)
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (count < 0 || (count > 0 && (!channels || !newChannels)))
        return DVB_ERR_BAD_ARGUMENT;
    const auto size = static_cast<std::size_t>(count);
    // With count 0 both spans are empty and the pointers may be null. The channel checks and the
    // all-or-nothing change of m_list are left to apply.
    return ListRenumbering::apply(
        m_list, std::span(channels, count > 0 ? size : 0), std::span(newChannels, count > 0 ? size : 0));
}

DVBErrReturn Board::list(int after, int size, TunProgDataTag* records, int count, int* filled, Names names) const
{
    if (const DVBErrReturn state = checkLoaded(); state != DVB_OK)
        return state;
    if (size != kTunProgDataSize)
        return DVB_ERR_BAD_SIZE;
    if (count < 0 || (count > 0 && !records) || !filled)
        return DVB_ERR_BAD_ARGUMENT;
    if (after < 0)
        return DVB_ERR_BAD_CHANNEL;
    int done = 0;
    // With channels 1, 4 and 9 and count 2, after 0 fills 1 and 4, after 4 fills 9 alone, and
    // after 9 fills nothing, still with DVB_OK. The last channel received is thus the next call's
    // after.
    for (auto entry = m_list.upperBound(after); entry != m_list.end() && done < count; ++entry, ++done) {
        TunProgDataTag& record = records[done];
        const ProgramList::Entry e = *entry;
        // The name goes first because copying it can run out of memory: this record's numbers are
        // then still unchanged, and *filled is not written.
        if (names == Names::Filled)
            record.strName = e.name;
        record.nChannel = e.channel;
        e.fields.toRecord(record);
    }
    *filled = done;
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
    // Gaps in the numbering do no harm: with backups 3, 4 and 7, after 4 finds 7, and after 5 does
    // as well.
    const auto found = std::upper_bound(numbers.begin(), numbers.end(), after);
    if (found == numbers.end())
        return DVB_ERR_NO_SUCH_BACKUP;
    const std::string path = backups.pathOf(*found);
    if (savedAt) {
        struct stat info {};
        *savedAt = ::lstat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_mtime) : 0;
    }
    // Counting reads the whole backup into a list that is then dropped, so passing null saves that
    // work. m_list is not involved.
    if (entries) {
        std::optional<ProgramList> list;
        *entries = readList(path, list) == DVB_OK ? static_cast<int>(list->size()) : -1;
    }
    *number = *found;
    return DVB_OK;
}

DVBErrReturn Board::restore(int number)
{
    std::string path;
    if (const DVBErrReturn found = backupPath(number, path); found != DVB_OK)
        return found;
    std::optional<ProgramList> list;
    if (const DVBErrReturn read = readList(path, list); read != DVB_OK)
        return read;
    // Written before m_list changes, so a failed write leaves list and state as they were.
    // Required makes the store being replaced survive as a backup, or nothing is written.
    if (const DVBErrReturn written = writeStore(*list, StoreFile::Backup::Required); written != DVB_OK)
        return written;
    m_list = std::move(*list);
    m_state = State::Loaded;
    // Store and list are now the same, which also settles a compulsory backup still pending from
    // an earlier replace.
    m_keepStore = KeepStore::AsConfigured;
    return DVB_OK;
}

// The first check of each call that works on the list; it tells a closed board from one that is
// open but has no list yet.
DVBErrReturn Board::checkLoaded() const noexcept
{
    switch (m_state) {
    case State::Closed:
        return DVB_ERR_NOT_OPEN;
    case State::Open:
        return DVB_ERR_NOT_LOADED;
    case State::Loaded:
        break;
    }
    return DVB_OK;
}
