/*
 * Opens, reads, writes, locks, syncs and replaces files through POSIX calls or their Windows
 * counterparts, each object owning at most one descriptor. The open functions return an object
 * whether or not the open worked; a negative descriptor marks failure. Reads, writes, syncs, locks
 * and closes record a failure in error_, which the next successful read or write does not clear. A
 * durable replacement needs its order kept: write the new file, sync it, close it, then replace()
 * and syncFolder(), since a rename could otherwise reach the disk before the contents.
 */
#include "device/SystemFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// The C runtime's descriptors; paths as the system's wide names.
int openFile(const std::filesystem::path& path, int flags) {
    // Binary mode stops the runtime from translating line ends, so byte counts match the file;
    // no-inherit keeps the descriptor out of child processes.
    return ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
constexpr int ReadFlags = _O_RDONLY;
constexpr int ReadWithoutWaitingFlags = _O_RDONLY;  // no FIFOs or terminals among files here
constexpr int CreateNewFlags = _O_WRONLY | _O_CREAT | _O_EXCL;
constexpr int OpenOrCreateFlags = _O_RDONLY | _O_CREAT;
constexpr int AppendFlags = _O_WRONLY | _O_CREAT | _O_APPEND;

// errno for the Win32 errors these calls meet.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        // A lock held elsewhere becomes EWOULDBLOCK, the number flock() gives, so lockResult() can
        // judge both platforms alike.
        case ERROR_LOCK_VIOLATION:
        case ERROR_SHARING_VIOLATION:
            return EWOULDBLOCK;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        default:
            return EIO;
    }
}
#else
int openFile(const std::filesystem::path& path, int flags) {
    // The umask trims 0666 when a file is created: with umask 022 it becomes 0644. Close-on-exec
    // keeps the descriptor, and any lock on it, from passing to a program started later.
    return ::open(path.c_str(), flags | O_CLOEXEC, 0666);
}
constexpr int ReadFlags = O_RDONLY;
constexpr int ReadWithoutWaitingFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;
constexpr int CreateNewFlags = O_WRONLY | O_CREAT | O_EXCL;
constexpr int OpenOrCreateFlags = O_RDONLY | O_CREAT;
// With O_NONBLOCK, opening a FIFO that nobody reads fails with ENXIO instead of hanging. O_APPEND
// moves to the current end at each write, so another appender's bytes are not overwritten.
constexpr int AppendFlags = O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_NOCTTY;
#endif

SystemFile::Lock lockResult(int result, int error) {
    if (result == 0) {
        return SystemFile::Lock::Taken;
    }
    return error == EWOULDBLOCK ? SystemFile::Lock::HeldElsewhere : SystemFile::Lock::Failed;
}

}  // namespace

SystemFile::~SystemFile() {
    close();
}

// The source is left with -1, so its destructor closes nothing and the descriptor keeps a single
// owner.
SystemFile::SystemFile(SystemFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept {
    // Without this check a self-move would close the very descriptor it is meant to keep.
    if (this != &other) {
        close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        error_ = other.error_;
    }
    return *this;
}

SystemFile SystemFile::openForReading(const std::filesystem::path& path) {
    const int descriptor = openFile(path, ReadFlags);
    // errno means something only after a failed open, so a success stores 0 rather than a stale
    // number.
    return SystemFile(descriptor, descriptor < 0 ? errno : 0);
}

SystemFile SystemFile::openWithoutWaiting(const std::filesystem::path& path) {
    const int descriptor = openFile(path, ReadWithoutWaitingFlags);
    return SystemFile(descriptor, descriptor < 0 ? errno : 0);
}

SystemFile SystemFile::createNew(const std::filesystem::path& path) {
    const int descriptor = openFile(path, CreateNewFlags);
    return SystemFile(descriptor, descriptor < 0 ? errno : 0);
}

SystemFile SystemFile::openOrCreate(const std::filesystem::path& path) {
    const int descriptor = openFile(path, OpenOrCreateFlags);
    return SystemFile(descriptor, descriptor < 0 ? errno : 0);
}

SystemFile SystemFile::openForAppending(const std::filesystem::path& path) {
    const int descriptor = openFile(path, AppendFlags);
    return SystemFile(descriptor, descriptor < 0 ? errno : 0);
}

long SystemFile::read(char* buffer, std::size_t length) {
    for (;;) {
#ifdef _WIN32
        const long count = ::_read(descriptor_, buffer, static_cast<unsigned>(length));
#else
        const long count = ::read(descriptor_, buffer, length);
#endif
        // A signal that arrives before any byte was read is no failure; the same read is simply
        // started again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error_ = errno;
        }
        return count;
    }
}

bool SystemFile::writeAll(std::string_view text) {
    while (!text.empty()) {
#ifdef _WIN32
        const long written = ::_write(descriptor_, text.data(), static_cast<unsigned>(text.size()));
#else
        const long written = ::write(descriptor_, text.data(), text.size());
#endif
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            error_ = errno;
            return false;
        }
        // A write may take fewer bytes than offered: of 10 bytes, 4 may go first, and the next
        // round offers the other 6. After a later failure the bytes already taken stay in the
        // file.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool SystemFile::sync() {
    // Unlike a read or write, this overwrites error_ on success too, so an earlier error number is
    // lost here.
    error_ = syncDescriptor(descriptor_);
    return error_ == 0;
}

void SystemFile::removeFile(const std::filesystem::path& path) {
#ifdef _WIN32
    ::_wunlink(path.c_str());
#else
    ::unlink(path.c_str());
#endif
}

int SystemFile::syncDescriptor(int descriptor) {
#ifdef _WIN32
    // _commit asks the system to write the file's buffers to the disk (FlushFileBuffers).
    return ::_commit(descriptor) == 0 ? 0 : errno;
#else
    return ::fsync(descriptor) == 0 ? 0 : errno;
#endif
}

bool SystemFile::isRegularFile() const {
#ifdef _WIN32
    struct _stat64 info {};
    return ::_fstat64(descriptor_, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat info {};
    return ::fstat(descriptor_, &info) == 0 && S_ISREG(info.st_mode);
#endif
}

bool SystemFile::copyOwnerAndModeOf(const std::filesystem::path& path) {
#ifdef _WIN32
    // A new file inherits its folder's access list, as the old one did: nothing to copy.
    static_cast<void>(path);
    return true;
#else
    struct stat old {};
    if (::stat(path.c_str(), &old) != 0) {
        error_ = errno;
        return false;
    }
    // The owner goes before the mode because changing the owner can clear the set-user-ID and
    // set-group-ID bits, which fchmod() then puts back.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
        // Refused unless privileged; the permission bits below still hold.
        [[maybe_unused]] const int owned = ::fchown(descriptor_, old.st_uid, old.st_gid);
    }
    // 07777 keeps the permission, set-ID and sticky bits and drops the file type that st_mode also
    // carries.
    if (::fchmod(descriptor_, old.st_mode & 07777) != 0) {
        error_ = errno;
        return false;
    }
    return true;
#endif
}

SystemFile::Lock SystemFile::tryLock() {
#ifdef _WIN32
    OVERLAPPED whole{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_));
    // The zeroed OVERLAPPED starts the range at offset 0, and the two MAXDWORD halves give the
    // greatest length, so bytes added later are covered as well.
    const bool locked = ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                                     MAXDWORD, &whole) != 0;
    error_ = locked ? 0 : errnoOf(::GetLastError());
    return lockResult(locked ? 0 : -1, error_);
#else
    // The lock belongs to this opening of the file, not to the process: a second open of the same
    // file in this program is refused too.
    const int result = ::flock(descriptor_, LOCK_EX | LOCK_NB);
    error_ = result == 0 ? 0 : errno;
    return lockResult(result, error_);
#endif
}

// Closing twice is harmless: the descriptor is set to -1 before the result is known, and a closed
// object returns true. A failed close is not tried again, because the system may already have
// given the number to another file.
bool SystemFile::close() {
    if (descriptor_ < 0) {
        return true;
    }
#ifdef _WIN32
    const int result = ::_close(std::exchange(descriptor_, -1));
#else
    const int result = ::close(std::exchange(descriptor_, -1));
#endif
    if (result != 0) {
        error_ = errno;
    }
    return result == 0;
}

bool SystemFile::replace(const std::filesystem::path& from, const std::filesystem::path& to, int& error) {
#ifdef _WIN32
    // Write-through: the move is on the disk when the call returns.
    const bool moved =
        ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    error = moved ? 0 : errnoOf(::GetLastError());
    return moved;
#else
    // Both names must be on one file system; otherwise rename() fails with EXDEV and the target
    // stays as it was.
    const bool moved = ::rename(from.c_str(), to.c_str()) == 0;
    error = moved ? 0 : errno;
    return moved;
#endif
}

void SystemFile::syncFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    // The move was written through already.
    static_cast<void>(folder);
#else
    // The parent path of a bare name such as "settings.txt" is empty, which open() would reject,
    // so the current folder stands in for it.
    const std::filesystem::path name = folder.empty() ? std::filesystem::path(".") : folder;
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
#endif
}

bool SystemFile::isTerminal(std::FILE* stream) {
#ifdef _WIN32
    return ::_isatty(::_fileno(stream)) != 0;
#else
    return ::isatty(::fileno(stream)) != 0;
#endif
}

std::string SystemFile::errorText(int error) {
    // The text is copied into the string at once, since a later strerror() call may overwrite the
    // runtime's buffer.
    return error != 0 ? std::strerror(error) : "unknown error";
}
