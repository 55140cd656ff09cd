#pragma once
// The names a store's own files take in its folder, beside "<name>" itself:
//
//   .<name>.XXXXXX        a save's temporary file (XXXXXX: six letters or
//                         digits chosen by mkstemp; see AtomicReplace)
//   .<name>.XXXXXX.old    the old store's second name during a save, on a
//                         filesystem without RENAME_EXCHANGE; the six
//                         characters are random, so nobody can plant the
//                         name in advance
//   <name>.lock           the lock file (see BoardLock)
//   <name>.~N~            backup number N (see StoreBackups)
//
// A save removes its temporary and .old files itself; only a process killed
// in the middle of one leaves them behind, and Open Board removes them.

#include "boardlib/StoreLocation.h"

#include <string_view>

class StoreNames {
public:
    // Whether fileName is a temporary or .old file of the store `storeName`.
    static bool isLeftover(std::string_view fileName, std::string_view storeName) noexcept;

    // Removes every leftover (regular files of this user or root only; a
    // folder, link or FIFO of that name stays, and so does another user's
    // file planted in a shared folder) from the store's folder. Errors are ignored: a
    // leftover that stays is never read. Call with the lock held.
    static void removeLeftovers(const StoreLocation& location) noexcept;
};
