// The DVB_ calls: each one forwards to the library's one Board and turns an
// exception into an error code, since none may cross the C interface.

#include "board/DvbBoard.h"

#include "boardlib/Board.h"
#include "platform/sys/PosixFileOps.h"

namespace {

// The library's only state. Built on first use; its destructor at process
// exit releases the lock (the kernel would too). The list holds no string
// table handles, so the order of static destruction does not matter.
Board& board()
{
    static PosixFileOps ops;
    static Board instance(ops);
    return instance;
}

}  // namespace

extern "C" {

DVBErrReturn DVB_OpenBoard(HWND window)
{
    try {
        return board().open(window);
    } catch (...) {
        return DVB_ERR_STORE_UNAVAILABLE;
    }
}

DVBErrReturn DVB_OpenBoardForReading(HWND window)
{
    try {
        return board().open(window, Board::Purpose::Reading);
    } catch (...) {
        return DVB_ERR_STORE_UNAVAILABLE;
    }
}

DVBErrReturn DVB_GetSaveNote(int* note, char* reason, int size)
{
    return board().saveNote(note, reason, size);
}

DVBErrReturn DVB_GetNextDBForeignBackup(int after, int* number, unsigned* owner)
{
    try {
        return board().nextForeignBackup(after, number, owner);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;
    }
}

DVBErrReturn DVB_PruneDBBackups(int keep, int* removed)
{
    try {
        return board().prune(keep, removed);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;
    }
}

DVBErrReturn DVB_CloseBoard(HWND window)
{
    return board().close(window);
}

DVBErrReturn DVB_LoadDBProgData()
{
    try {
        return board().load();
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the store did not fit in memory
    }
}

DVBErrReturn DVB_SaveDBProgData()
{
    try {
        return board().save();
    } catch (...) {
        return DVB_ERR_STORE_NOT_WRITTEN;
    }
}

DVBErrReturn DVB_GetDBProgCount(int* count, int* highest)
{
    return board().count(count, highest);
}

DVBErrReturn DVB_GetDBProgData(int channel, int& size, TunProgDataTag* record)
{
    try {
        return board().get(channel, size, record);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the name could not be copied
    }
}

DVBErrReturn DVB_SetDBProgData(int size, TunProgDataTag& record)
{
    try {
        return board().set(size, record);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the name could not be copied
    }
}

DVBErrReturn DVB_DelDBProgData(int channel)
{
    return board().remove(channel);
}

DVBErrReturn DVB_GetNextDBProgData(int after, int& size, TunProgDataTag* record)
{
    try {
        return board().next(after, size, record);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the name could not be copied
    }
}

DVBErrReturn DVB_ClearDBProgData()
{
    return board().clear();
}

DVBErrReturn DVB_SetDBProgDataList(int size, const TunProgDataTag* records, int count)
{
    try {
        return board().setMany(size, records, count);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the list could not grow; it is as it was
    }
}

DVBErrReturn DVB_ReplaceDBProgData(int size, const TunProgDataTag* records, int count, int* replaced)
{
    try {
        return board().replace(size, records, count, replaced);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the new list did not fit in memory
    }
}

DVBErrReturn DVB_GetStoreError(int* line, char* reason, int size)
{
    return board().storeError(line, reason, size);
}

DVBErrReturn DVB_GetStorePath(char* path, int size, int* length)
{
    return board().storePath(path, size, length);
}

DVBErrReturn DVB_RenumberDBProgData(int count, const int* channels, const int* newChannels)
{
    try {
        return board().renumber(count, channels, newChannels);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the new list did not fit in memory
    }
}

DVBErrReturn DVB_GetDBProgDataList(int after, int& size, TunProgDataTag* records, int count, int* filled, BOOL names)
{
    try {
        return board().list(
            after, size, records, count, filled, names != FALSE ? Board::Names::Filled : Board::Names::Kept);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // a name could not be copied
    }
}

DVBErrReturn DVB_GetNextDBBackup(int after, int* number, long long* savedAt, int* entries)
{
    try {
        return board().nextBackup(after, number, savedAt, entries);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;
    }
}

DVBErrReturn DVB_RestoreDBBackup(int number)
{
    try {
        return board().restore(number);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the backup's list did not fit in memory
    }
}

DVBErrReturn DVB_LoadDBProgDataFrom(const char* path)
{
    try {
        return board().loadFrom(path);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the file did not fit in memory
    }
}

DVBErrReturn DVB_LoadDBBackup(int number)
{
    try {
        return board().loadBackup(number);
    } catch (...) {
        return DVB_ERR_OUT_OF_MEMORY;  // the backup's list did not fit in memory
    }
}

}  // extern "C"
