#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

// An open file of the system, and the few calls on files the standard library lacks: an exclusive
// lock, a sync to the disk, the owner and mode a replaced file keeps, a replace that is atomic.
// This is the one place outside hardware/ that makes system calls: POSIX, or Win32 on Windows.
// Failures leave the system's error number in error(). Paths are the system's own (wide on Windows).
class SystemFile {
public:
    enum class Lock { Taken, HeldElsewhere, Failed };
    // What an open descriptor stands for.
    enum class Kind { Regular, Folder, Fifo, Device, Socket, Other, Unknown };

    // A file read whole by readRegular(): its bytes, or why it was refused.
    struct Contents {
        enum class Refusal { None, CannotOpen, NotRegular, TooLarge, CannotRead };
        Refusal refusal = Refusal::None;
        Kind kind = Kind::Unknown;  // what stands there instead, for NotRegular
        int error = 0;              // the system's error number, for CannotOpen and CannotRead
        std::size_t limit = 0;
        std::string bytes;

        bool ok() const { return refusal == Refusal::None; }
        bool missing() const;
        // Why it was refused, in English ("it is a FIFO, not a regular file"); empty when read.
        std::string cause() const;
    };
    // What happens to the bytes past the limit.
    enum class Oversize { Refuse, Cut };

    SystemFile() = default;
    ~SystemFile();
    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&& other) noexcept;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    // Every file the programs read goes through here: opened without waiting for a FIFO's writer
    // or taking a terminal, judged on the opened descriptor (so a FIFO or device swapped in after
    // any earlier look is refused all the same), and read only up to limit bytes. A longer file
    // is refused, or with Oversize::Cut cut at the limit. Never waits on anything but the disk.
    static Contents readRegular(const std::filesystem::path& path, std::size_t limit,
                                Oversize oversize = Oversize::Refuse);
    // For reading, without waiting for a FIFO's writer or taking a terminal; see kind().
    static SystemFile openWithoutWaiting(const std::filesystem::path& path);
    // For appending, created when missing (readable by all), without waiting for a FIFO's reader.
    static SystemFile openForAppending(const std::filesystem::path& path);
    // A new file, never an existing one (that fails with EEXIST); the mode is the default one.
    static SystemFile createNew(const std::filesystem::path& path);
    // For a lock file: opened for reading, created empty when missing, without waiting.
    static SystemFile openOrCreate(const std::filesystem::path& path);

    bool isOpen() const { return descriptor_ >= 0; }
    int error() const { return error_; }
    // What is open is a plain file, not a folder, a device or a FIFO.
    bool isRegularFile() const { return kind() == Kind::Regular; }
    Kind kind() const;

    // The bytes read, 0 at the end, -1 on failure.
    long read(char* buffer, std::size_t length);
    // All of it, through short writes.
    bool writeAll(std::string_view text);
    // The file's contents on the disk before the call returns.
    bool sync();
    // The owner and permission bits of the file at path; the owner only where the system allows.
    bool copyOwnerAndModeOf(const std::filesystem::path& path);
    // Locks the whole file against every other opener, without waiting. The lock ends when the
    // file is closed, or when the program ends in any way.
    Lock tryLock();
    bool close();

    // Removes a file, never a folder (std::filesystem::remove takes an empty one too); errors ignored.
    static void removeFile(const std::filesystem::path& path);
    // Syncs a descriptor that another owns (a Qt file's handle): 0, or the error number.
    static int syncDescriptor(int descriptor);
    // Whether a Qt file's handle is such a descriptor. On Windows Qt keeps a native handle, which
    // QSaveFile::commit() flushes to the disk itself.
#ifdef _WIN32
    static constexpr bool QtHandlesAreDescriptors = false;
#else
    static constexpr bool QtHandlesAreDescriptors = true;
#endif
    // Puts from in the place of to in one step: a reader sees the old file or the new one.
    static bool replace(const std::filesystem::path& from, const std::filesystem::path& to, int& error);
    // Makes a rename in the folder durable where the system needs that; failures are ignored.
    static void syncFolder(const std::filesystem::path& folder);
    // Whether the stream goes to a terminal (a console window on Windows).
    static bool isTerminal(std::FILE* stream);
    // Why a file of that kind is refused, in English ("it is a FIFO, not a regular file").
    static std::string notRegularCause(Kind kind);
    // The system's text for an error number.
    static std::string errorText(int error);

private:
    explicit SystemFile(int descriptor, int error) : descriptor_(descriptor), error_(error) {}

    int descriptor_ = -1;
    int error_ = 0;
};
