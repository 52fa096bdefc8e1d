/*
 * Reaches the iowarrior driver through its device files: lists the nodes, opens one, asks by ioctl
 * what it is, then polls, reads and writes on its descriptor. Nothing is kept between calls, so
 * the caller owns each descriptor from openNode() until it hands it to closeNode(). A failed call
 * returns the negated errno, which lets LinuxIowKit tell a busy or forbidden node from an
 * unplugged one.
 */
#include "hardware/LinuxSystemCalls.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The driver's information record, laid out as the driver fills it: two 32-bit ids, nine bytes
// of serial number (eight characters and a terminating zero), then five 32-bit values.
struct DriverInfo {
    std::uint32_t vendor;
    std::uint32_t product;
    std::uint8_t serial[9];
    std::uint32_t revision;
    std::uint32_t speed;
    std::uint32_t power;
    std::uint32_t interfaceNumber;
    std::uint32_t reportSize;
};
// The ids and the serial number take 4 + 4 + 9 = 17 bytes; three bytes of padding bring revision
// to offset 20, and five values of 4 bytes end at 40. The size is also encoded in the ioctl
// request number, so a changed layout would no longer match the driver's request.
static_assert(sizeof(DriverInfo) == 40, "the driver's record is 40 bytes");

// The driver's "get information" request: magic 0xC0, number 3, reading a DriverInfo.
const unsigned long GetInfoRequest = _IOR(0xC0, 3, DriverInfo);

constexpr const char* NodeFolder = "/dev/usb";
constexpr const char* NodePrefix = "iowarrior";

}  // namespace

std::vector<std::string> LinuxSystemCalls::deviceNodes() {
    // The number is sorted as an integer: as text, iowarrior10 would come before iowarrior2.
    std::vector<std::pair<int, std::string>> numbered;
    // When the folder cannot be opened the list stays empty, which IowKitFactory takes as its cue
    // to look for chips through the HID library.
    if (DIR* folder = ::opendir(NodeFolder)) {
        while (const dirent* entry = ::readdir(folder)) {
            const std::string name = entry->d_name;
            const std::size_t prefix = std::strlen(NodePrefix);
            // The name must be longer than the prefix, since all_of accepts an empty range and a
            // bare "iowarrior" would otherwise pass as numbered.
            if (name.size() > prefix && name.compare(0, prefix, NodePrefix) == 0 &&
                std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix), name.end(),
                            [](char c) { return c >= '0' && c <= '9'; })) {
                numbered.emplace_back(std::atoi(name.c_str() + prefix), std::string(NodeFolder) + "/" + name);
            }
        }
        ::closedir(folder);
    }
    std::sort(numbered.begin(), numbered.end());
    std::vector<std::string> nodes;
    for (auto& [number, path] : numbered) {
        nodes.push_back(std::move(path));
    }
    return nodes;
}

int LinuxSystemCalls::openNode(const std::string& path) {
    // O_CLOEXEC keeps a program started from this one from inheriting the descriptor and holding
    // the node open.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    return descriptor >= 0 ? descriptor : -errno;
}

void LinuxSystemCalls::closeNode(int descriptor) {
    ::close(descriptor);
}

int LinuxSystemCalls::info(int descriptor, IowarriorNodeInfo& info) {
    DriverInfo raw{};
    if (::ioctl(descriptor, GetInfoRequest, &raw) < 0) {
        return -errno;
    }
    info.vendor = raw.vendor;
    info.product = raw.product;
    // Stops at the first zero or after eight characters, so the length does not depend on a
    // terminator being there.
    info.serial.assign(reinterpret_cast<const char*>(raw.serial),
                       ::strnlen(reinterpret_cast<const char*>(raw.serial), 8));
    info.revision = raw.revision;
    info.speed = raw.speed;
    info.power = raw.power;
    info.interfaceNumber = raw.interfaceNumber;
    info.reportSize = raw.reportSize;
    return 0;
}

int LinuxSystemCalls::waitReadable(int descriptor, int timeoutMs) {
    pollfd watched{descriptor, POLLIN, 0};
    // A signal (Ctrl+C asks to stop at the next safe point) must not cut the wait for an answer.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    int ready = ::poll(&watched, 1, timeoutMs);
    while (ready < 0 && errno == EINTR) {
        // Only the time left until due is waited again: with a time-out of 1000 ms and a signal
        // after 300 ms, the next poll gets about 700.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        // A negative time-out would make poll wait without limit, so a deadline already passed
        // becomes 0, a last look without waiting.
        ready = ::poll(&watched, 1, static_cast<int>(std::max<std::int64_t>(0, left.count())));
    }
    if (ready < 0) {
        return -errno;
    }
    // poll reports these flags without being asked. They are tested before readiness, so a node
    // that is both readable and hung up counts as gone.
    if (ready > 0 && (watched.revents & (POLLERR | POLLHUP | POLLNVAL))) {
        return -ENODEV;  // the device went away
    }
    return ready > 0 ? 1 : 0;
}

long LinuxSystemCalls::readNode(int descriptor, std::uint8_t* buffer, std::size_t length) {
    const ssize_t read = ::read(descriptor, buffer, length);
    return read >= 0 ? static_cast<long>(read) : -errno;
}

long LinuxSystemCalls::writeNode(int descriptor, const std::uint8_t* buffer, std::size_t length) {
    const ssize_t written = ::write(descriptor, buffer, length);
    return written >= 0 ? static_cast<long>(written) : -errno;
}
