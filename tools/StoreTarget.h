#pragma once
// Whether a file that a command is about to write is one of the store's own
// files: the store, one of its numbered backups ("<store>.~N~") or its lock
// ("<store>.lock"). Writing a channel file there would replace the list the
// tool guards with text that only a lossy import brings part of back, so the
// commands that write files refuse such a target.
//
// A target is the store's when it is the same file (device and inode, links
// followed: a hard link or a symbolic link to the store is caught), or when
// its resolved path (the resolved folder and its name, for a target that
// does not exist yet) is one of the store's names. Nothing is created.

#include <string>
#include <string_view>

class StoreTarget {
public:
    enum class Kind { None, Store, Backup, Lock };

    // storePath is the store's resolved path (DVB_GetStorePath).
    static Kind classify(std::string_view target, std::string_view storePath);
    // The same for the file open as fd (standard output, which a shell's
    // ">>" may have opened on the store), by device and inode alone.
    static Kind classifyOpen(int fd, std::string_view storePath);

    // "is the store /path", "is a backup of the store /path", "is the lock
    // of the store /path", for a refusal after the target's name.
    static std::string describe(Kind kind, std::string_view storePath);
};
