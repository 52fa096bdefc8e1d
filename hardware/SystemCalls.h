#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the kernel's iowarrior driver tells about one device node (its IOW_GETINFO call).
struct IowarriorNodeInfo {
    std::uint32_t vendor = 0;
    std::uint32_t product = 0;
    std::string serial;  // up to 8 characters
    std::uint32_t revision = 0;
    std::uint32_t speed = 0;
    std::uint32_t power = 0;
    std::uint32_t interfaceNumber = 0;
    std::uint32_t reportSize = 0;
};

// The system calls the kernel-driver backend makes, as a seam: the real ones in LinuxSystemCalls,
// a driver model in the tests. Failures come back as negative errno values.
class SystemCalls {
public:
    virtual ~SystemCalls() = default;

    // The iowarrior device nodes, "/dev/usb/iowarrior<N>", in the order of N.
    virtual std::vector<std::string> deviceNodes() = 0;
    virtual int openNode(const std::string& path) = 0;  // a descriptor, or -errno (-EBUSY: held elsewhere)
    virtual void closeNode(int descriptor) = 0;
    virtual int info(int descriptor, IowarriorNodeInfo& info) = 0;  // 0 or -errno
    virtual int waitReadable(int descriptor, int timeoutMs) = 0;    // 1 readable, 0 time-out, -errno
    virtual long readNode(int descriptor, std::uint8_t* buffer, std::size_t length) = 0;
    virtual long writeNode(int descriptor, const std::uint8_t* buffer, std::size_t length) = 0;
};
