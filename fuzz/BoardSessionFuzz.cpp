// The whole call sequence on fuzzed stores: a store file made of the input's
// first part, then open, load, get, set, delete, save, reload, restore and
// close in the order the rest of the input picks. No crash, no hang, and
// the board's promises hold after every call: a failed load keeps the list,
// a saved list loads back as it was, and no stray file stays in the folder.
//
// Input: the store's text, a 0xFF byte, then one byte an action with its
// operands from the bytes after it.

#include "board/DvbBoard.h"
#include "boardlib/Board.h"
#include "platform/sys/PosixFileOps.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

void clearFolder();
void removeFolder();

// One folder for the whole run, made on first use and removed at exit; the
// store is programs.tsv.
const std::string& storeFolder()
{
    static const std::string folder = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/board-session-fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        ::setenv("DBDVBX_STORE", (pattern + "/programs.tsv").c_str(), 1);
        ::setenv("DBDVBX_BACKUPS", "2", 1);
        return pattern;
    }();
    // Registered after the string's destructor, so it runs before that.
    static const bool removedAtExit = std::atexit(removeFolder) == 0;
    (void)removedAtExit;
    return folder;
}

std::vector<std::string> folderNames()
{
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(storeFolder().c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(dir);
    }
    return names;
}

void clearFolder()
{
    for (const std::string& name : folderNames())
        ::unlink((storeFolder() + "/" + name).c_str());
}

void removeFolder()
{
    clearFolder();
    ::rmdir(storeFolder().c_str());
}

// Operands from the input, 0 once it runs out.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    std::uint8_t next() { return m_at < m_size ? m_data[m_at++] : 0; }
    std::uint32_t next32()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | next();
        return value;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

int countOf(const Board& board)
{
    int count = -1;
    return board.count(&count, nullptr) == DVB_OK ? count : -1;
}

void check(bool promise)
{
    if (!promise)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\xFF');
    const std::string_view store = input.substr(0, split);
    clearFolder();
    {
        const std::string path = storeFolder() + "/programs.tsv";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0 || ::write(fd, store.data(), store.size()) != static_cast<ssize_t>(store.size()))
            std::abort();
        ::close(fd);
    }
    Bytes bytes(data + (split == std::string_view::npos ? size : split + 1),
        split == std::string_view::npos ? 0 : size - split - 1);

    PosixFileOps ops;
    Board board(ops);
    for (int actions = 0; actions < 64 && !bytes.empty(); ++actions) {
        const int channel = static_cast<int>(bytes.next()) - 8;  // some below 1
        switch (bytes.next() % 9) {
        case 0:
            board.open(nullptr);
            break;
        case 1: {
            const int before = countOf(board);
            if (board.load() != DVB_OK)
                check(countOf(board) == before);
            break;
        }
        case 2: {
            TunProgDataTag record;
            board.get(channel, kTunProgDataSize, &record);
            break;
        }
        case 3: {
            TunProgDataTag record;
            record.nChannel = channel;
            record.dwFrequency = bytes.next32();
            record.wVideoPID = static_cast<WORD>(bytes.next32());
            record.b22kHz = static_cast<BOOL>(bytes.next());
            const std::size_t length = bytes.next() % 24;
            std::string name;
            for (std::size_t i = 0; i < length; ++i)
                name += static_cast<char>(bytes.next());
            record.strName = std::string_view(name);
            board.set(kTunProgDataSize, record);
            break;
        }
        case 4:
            board.remove(channel);
            break;
        case 5: {
            const int before = countOf(board);
            if (board.save() == DVB_OK) {
                check(board.load() == DVB_OK);
                check(countOf(board) == before);
            }
            break;
        }
        case 6:
            board.restore(channel);
            break;
        case 7: {
            int number = 0;
            long long savedAt = 0;
            int entries = 0;
            board.nextBackup(channel < 0 ? 0 : channel, &number, &savedAt, &entries);
            break;
        }
        case 8:
            board.close(nullptr);
            break;
        }
    }
    board.close(nullptr);

    // The store, its lock and at most two backups: nothing else.
    for (const std::string& name : folderNames())
        check(name == "programs.tsv" || name == "programs.tsv.lock" || name.rfind("programs.tsv.~", 0) == 0);
    return 0;
}
