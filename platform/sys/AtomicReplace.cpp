#include "platform/sys/AtomicReplace.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <utility>

namespace {

constexpr std::string_view kRandomPart = "XXXXXX";
constexpr std::string_view kOldSuffix = ".old";
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// How much written text the disk is asked to start on at a time: large
// enough that the requests cost nothing, small enough that the disk starts
// early and the flush at commit has little left to wait for.
constexpr off_t kWritebackStep = off_t{4} * 1024 * 1024;

// A taken random name for the old file is a planted one: try others.
constexpr int kSecondNameTries = 16;

// Errors that say "this filesystem has no hard links", not "this failed".
bool linksUnsupported(int error)
{
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

mode_t currentUmask() noexcept
{
    // Read by setting it: the process has one thread, so nothing sees the
    // moment it is 0.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Fills the six characters before ".old" at the end of name with random
// letters and digits. False (errno set) when no randomness could be had.
bool randomizeSecond(std::string& name) noexcept
{
    const std::size_t start = name.size() - kOldSuffix.size() - kRandomPart.size();
    unsigned char bytes[kRandomPart.size()];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t done = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return false;
        got += static_cast<std::size_t>(done);
    }
    for (std::size_t i = 0; i < sizeof bytes; ++i)
        name[start + i] = kAlphabet[bytes[i] % kAlphabet.size()];
    return true;
}

}  // namespace

AtomicReplace::AtomicReplace(FileOps& ops, std::string target, Options options)
    : m_ops(ops),
      m_options(options),
      m_target(std::move(target))
{
    const std::size_t slash = m_target.rfind('/');
    m_folder = slash == std::string::npos ? "." : slash == 0 ? "/" : m_target.substr(0, slash);
    const std::string_view name
        = slash == std::string::npos ? std::string_view(m_target) : std::string_view(m_target).substr(slash + 1);
    m_temp = m_folder + "/.";
    m_temp += name;
    m_temp += '.';
    m_temp += kRandomPart;
    m_second = m_temp;
    m_second += kOldSuffix;
}

AtomicReplace::~AtomicReplace()
{
    if (!m_committed)
        (void)fail(FileError{});
}

void AtomicReplace::abandon(FileError error) noexcept
{
    if (m_state)
        (void)fail(error);
}

FileResult<> AtomicReplace::fail(FileError error) noexcept
{
    m_fd.reset();
    if (m_tempExists)
        m_ops.remove(m_temp);
    if (!m_kept.empty())
        m_ops.remove(m_kept);
    if (m_secondExists)
        m_ops.remove(m_second);
    m_tempExists = false;
    m_secondExists = false;
    m_kept.clear();
    if (m_state)
        m_state = error;
    return m_state;
}

FileResult<> AtomicReplace::look()
{
    if (m_target.empty() || m_target.ends_with('/'))
        return FileError::refused(FileError::Step::Look, FileError::Problem::NotAFileName);
    const int looked
        = m_options.links == Links::Refuse ? ::lstat(m_target.c_str(), &m_old) : ::stat(m_target.c_str(), &m_old);
    m_existed = looked == 0;
    if (!m_existed && errno != ENOENT)
        return FileError::fromErrno(FileError::Step::Look);
    if (m_existed && S_ISLNK(m_old.st_mode))
        return FileError::refused(FileError::Step::Look, FileError::Problem::Link);
    if (m_existed && S_ISDIR(m_old.st_mode))
        return FileError::refused(FileError::Step::Look, FileError::Problem::Folder);
    if (m_existed && !S_ISREG(m_old.st_mode))
        return FileError::refused(FileError::Step::Look, FileError::Problem::NotRegular);
    if (m_existed)
        m_mode = m_old.st_mode & 0777;  // never set-id
    else
        m_mode = m_options.newMode == NewMode::Private ? 0600 : 0666 & ~currentUmask();
    return {};
}

FileResult<> AtomicReplace::begin()
{
    assert(!m_begun && "AtomicReplace: begun twice");
    m_begun = true;
    if (FileResult<> looked = look(); !looked)
        return fail(looked.error());
    m_fd = UniqueFd(m_ops.createTemp(m_temp));
    if (!m_fd.isOpen())
        return fail(FileError::fromErrno(FileError::Step::CreateTemp));
    m_tempExists = true;
    std::copy(m_temp.begin(), m_temp.end(), m_second.begin());  // same length: the name chosen
    if (FileResult<> owned = keepOwner(m_fd.get()); !owned)
        return fail(owned.error());
    if (m_ops.setMode(m_fd.get(), m_mode) != 0)
        return fail(FileError::fromErrno(FileError::Step::SetMode));
    return {};
}

FileResult<> AtomicReplace::keepOwner(int fd)
{
    if (m_options.owner == Owner::Ours || !m_existed || (m_old.st_uid == ::geteuid() && m_old.st_gid == ::getegid()))
        return {};
    // Root keeps the owner and group of someone else's file (sudo -E); a
    // user can keep a group of theirs, and owns the new file otherwise.
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? m_old.st_uid : static_cast<uid_t>(-1);
    if (m_ops.setOwner(fd, owner, m_old.st_gid) != 0 && root)
        return FileError::fromErrno(FileError::Step::SetOwner);
    return {};
}

FileResult<> AtomicReplace::write(std::string_view piece)
{
    if (!m_state)
        return m_state;
    assert(m_begun && !m_committed && "AtomicReplace: write outside begin and commit");
    if (FileResult<> written = writeAll(piece); !written)
        return fail(written.error());
    m_written += static_cast<off_t>(piece.size());
    if (m_written - m_started >= kWritebackStep) {
        m_ops.startWriteback(m_fd.get(), m_started, m_written - m_started);
        m_started = m_written;
    }
    return {};
}

FileResult<> AtomicReplace::writeAll(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t done = m_ops.write(m_fd.get(), text.data(), text.size());
        if (done < 0 && errno == EINTR)
            continue;
        if (done < 0)
            return FileError::fromErrno(FileError::Step::Write);
        if (done == 0)
            return FileError{FileError::Step::Write, FileError::Problem::System, EIO};  // no progress: no spin
        text.remove_prefix(static_cast<std::size_t>(done));
    }
    return {};
}

FileResult<> AtomicReplace::finishTemp()
{
    if (m_ops.sync(m_fd.get()) != 0)
        return FileError::fromErrno(FileError::Step::Sync);
    if (m_ops.close(m_fd.release()) != 0)
        return FileError::fromErrno(FileError::Step::Close);
    return {};
}

FileResult<> AtomicReplace::commit(const Hook& hook)
{
    if (!m_state)
        return m_state;
    assert(m_begun && !m_committed && "AtomicReplace: commit without begin, or twice");
    if (FileResult<> finished = finishTemp(); !finished)
        return fail(finished.error());
    if (m_existed && hook) {
        FileResult<std::string> kept = hook(m_ops, m_target);
        if (!kept)
            return fail(kept.error());
        m_kept = std::move(kept.value());
    }
    if (FileResult<> swapped = swapIn(); !swapped)
        return fail(swapped.error());
    if (m_ops.syncFolder(m_folder) != 0) {
        // The new file is named but may not survive a crash: put the old one
        // back, so that the failure reported stays true.
        const FileError error = FileError::fromErrno(FileError::Step::SyncFolder);
        undo();
        return fail(error);
    }
    // What fails to go here is a leftover, never read as the target.
    if (m_undo == Undo::Exchange)
        m_ops.remove(m_temp);
    else if (m_undo == Undo::RenameSecond)
        m_ops.remove(m_second);
    m_tempExists = false;
    m_secondExists = false;
    m_committed = true;
    return {};
}

FileResult<> AtomicReplace::swapIn()
{
    if (!m_existed) {
        m_undo = Undo::RemoveNew;
        return renameOver();
    }
    if (m_ops.exchange(m_temp, m_target) == 0) {
        m_undo = Undo::Exchange;  // the temporary name now names the old file
        return {};
    }
    if (errno != EINVAL && errno != ENOSYS)
        return FileError::fromErrno(FileError::Step::Swap);
    // No exchange here: the old file keeps a second name of its own while
    // the new one is renamed over it.
    if (!m_kept.empty()) {
        m_undo = Undo::RenameKept;
    } else if (FileResult<> linked = linkSecond(); !linked) {
        return linked;
    }
    return renameOver();
}

FileResult<> AtomicReplace::renameOver()
{
    if (m_ops.rename(m_temp, m_target) != 0)
        return FileError::fromErrno(FileError::Step::Swap);
    m_tempExists = false;
    return {};
}

FileResult<> AtomicReplace::linkSecond()
{
    for (int i = 0; i < kSecondNameTries; ++i) {
        if (!randomizeSecond(m_second))
            return FileError::fromErrno(FileError::Step::SecondName);
        if (m_ops.link(m_target, m_second) == 0) {
            m_secondExists = true;
            m_undo = Undo::RenameSecond;
            return {};
        }
        if (linksUnsupported(errno)) {
            m_undo = Undo::None;
            return {};
        }
        if (errno != EEXIST)
            return FileError::fromErrno(FileError::Step::SecondName);
    }
    return FileError::fromErrno(FileError::Step::SecondName);
}

void AtomicReplace::undo() noexcept
{
    switch (m_undo) {
    case Undo::RemoveNew:
        m_ops.remove(m_target);
        break;
    case Undo::Exchange:
        m_ops.exchange(m_temp, m_target);
        break;  // the temporary name, the new file's again, goes below
    case Undo::RenameKept:
        m_ops.rename(m_kept, m_target);
        m_kept.clear();
        break;
    case Undo::RenameSecond:
        m_ops.rename(m_second, m_target);
        m_secondExists = false;
        break;
    case Undo::None:
        break;  // FIXME: without hard links and exchange the new file stays
    }
    if (m_undo == Undo::Exchange)
        m_ops.remove(m_temp);
    m_tempExists = false;
    if (!m_kept.empty())
        m_ops.remove(m_kept);
    m_kept.clear();
    m_ops.syncFolder(m_folder);
}

FileResult<> AtomicReplace::replace(
    FileOps& ops, std::string target, std::string_view text, Options options, const Hook& hook)
{
    AtomicReplace file(ops, std::move(target), options);
    if (FileResult<> begun = file.begin(); !begun)
        return begun;
    if (FileResult<> written = file.write(text); !written)
        return written;
    return file.commit(hook);
}
