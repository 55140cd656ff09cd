#pragma once
// The numbered backups of a store: "<name>.~N~" beside it, N counting up
// from 1 across saves, so a number keeps naming the same backup while newer
// ones come and older ones go. Before a save replaces the store, the old
// store gets the next number (by hard link, see StoreFile); after the save
// the oldest are removed until `limit` remain.
//
// A backup is a regular file of that name owned by this user or by root:
// in a sticky shared folder anyone may make a file of the pattern, and such a
// foreign file is never listed, read, restored or removed as a backup (see
// foreign()). Its number still counts for the next backup's, since that
// name is taken.
//
// The limit comes from DBDVBX_BACKUPS when the board opens: a decimal number
// from 0 to 1000, blanks around allowed; 0 turns new backups off (existing
// ones are left alone). Unset, empty or any other value: 10.

#include "boardlib/StoreLocation.h"
#include "platform/sys/FileOps.h"

#include <climits>
#include <sys/types.h>

#include <string>
#include <vector>

class StoreBackups {
public:
    static constexpr int kDefaultLimit = 10;
    static constexpr int kMostLimit = 1000;

    static int limitFromEnvironment() noexcept;

    // location must outlive this object.
    StoreBackups(const StoreLocation& location, int limit) noexcept : m_location(location), m_limit(limit) {}

    int limit() const noexcept { return m_limit; }
    // The numbers of the backups there are, ascending: regular files of this
    // user or root only (a link or folder of that name is not a backup).
    // Throws std::bad_alloc.
    std::vector<int> numbers() const;
    // A name of the pattern that is not a backup of ours: someone else's
    // file, or a link, folder or FIFO.
    struct Foreign {
        int number = 0;
        uid_t owner = 0;
    };
    // Those names, ascending by number. Throws std::bad_alloc.
    std::vector<Foreign> foreign() const;
    // The highest number a backup can have: once a name of the pattern has
    // it, no later save makes a backup until that name goes.
    static constexpr int kHighestNumber = INT_MAX;
    // The path of backup `number`. Throws std::bad_alloc.
    std::string pathOf(int number) const;
    // The path the next backup takes (one above the highest name of the
    // pattern, whatever it names; 1 for the first); empty when the numbers
    // have run out. Throws std::bad_alloc.
    std::string nextPath() const;
    // The paths of the oldest backups that must go once one more is made, so
    // that `limit` remain; none when the limit is 0 (backups are off, not to
    // be cleared). Throws std::bad_alloc.
    std::vector<std::string> dueForRemoval() const;

    // Removes our oldest backups until `keep` remain; removed counts them.
    // False when one cannot be removed (those before it are gone). Throws
    // std::bad_alloc before removing anything.
    bool removeOldest(FileOps& ops, int keep, int& removed) const;

private:
    enum class Kinds { Ours, Foreign, Any };
    std::vector<Foreign> scan(Kinds kinds) const;

    const StoreLocation& m_location;
    int m_limit;
};
