#pragma once
// Where `quorvel-store diff` takes a list from, named by an operand:
//
//   store      the store, through the board library (locked, read strictly)
//   backup     the newest backup of the store; backup:N backup N, numbered
//              as `backups` prints them and `restore` takes them (the
//              board library's numbered backups, through its calls)
//   FILE       a file in the store's own format (its header row tells),
//              read through the board library exactly as strictly as the
//              store; otherwise a channel file (VDR, dvbv5, zap), its format
//              judged by its content unless --format names one
//   -          a channel file on standard input
//
// A file that is called "store" or "backup" is named ./store, ./backup.

#include "formats/ChannelFile.h"
#include "tools/ExitStatus.h"
#include "tools/ToolContext.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ListSource {
public:
    // nullopt for a malformed backup operand ("backup:0", "backup:x").
    static std::optional<ListSource> fromOperand(std::string_view operand);
    static ListSource store() { return ListSource(Kind::Store, 0, "store"); }
    static ListSource newestBackup() { return ListSource(Kind::Backup, kNewest, "backup"); }

    // For headings and messages: "store", "backup 7", the file's name; once
    // read, the newest backup is "backup 7 (newest)", whichever way it was
    // named.
    std::string displayName() const;

    // Replaces list with the source's entries in ascending channel order.
    // Problems are printed: ExitStatus::Busy or StoreFailed from the board
    // library, FileFailed for a file that cannot be read or a backup that
    // does not exist, Refused for a file that is not a valid list.
    ExitStatus read(std::optional<ChannelFormat> forced, const ToolContext& ctx, std::vector<TunProgDataTag>& list);

private:
    enum class Kind { Store, Backup, File };
    ListSource(Kind kind, int backup, std::string operand)
        : m_kind(kind),
          m_backup(backup),
          m_operand(std::move(operand))
    {}

    static constexpr int kNewest = 0;

    ExitStatus readBackup(const ToolContext& ctx, std::vector<TunProgDataTag>& list);
    ExitStatus readStoreFormat(const ToolContext& ctx, std::vector<TunProgDataTag>& list) const;
    ExitStatus readChannelFile(
        std::optional<ChannelFormat> forced, const ToolContext& ctx, std::vector<TunProgDataTag>& list) const;

    Kind m_kind;
    int m_backup;           // Kind::Backup: its number, kNewest until read
    bool m_newest = false;  // Kind::Backup: read, and the newest
    std::string m_operand;  // Kind::File: the path, or "-"
};
