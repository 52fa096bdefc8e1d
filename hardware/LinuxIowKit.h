#pragma once

#include <string>
#include <vector>

#include "device/IowKit.h"
#include "device/Waits.h"
#include "hardware/SystemCalls.h"

// The interface library over the kernel's iowarrior driver. Each chip shows as two nodes, one
// per USB interface; they are paired by serial number and the special-mode node (interface 1)
// carries the I2C reports. Reads wait with poll() for at most the read time-out, so a missing
// answer comes back short instead of blocking; an unplugged chip fails its transfers.
class LinuxIowKit : public IowKit {
public:
    static constexpr std::uint32_t Vendor = 0x07C0;

    explicit LinuxIowKit(SystemCalls& calls) : calls_(calls) {}
    ~LinuxIowKit() override;

    IowHandle openAll() override;
    FailureCause openProblem() const override { return problem_; }
    std::string openProblemText() const override { return lastProblem_; }
    void close(IowHandle handle) override;
    unsigned count() override;
    IowHandle interfaceByNumber(unsigned number) override;
    std::uint16_t productId(IowHandle handle) override;
    std::string serialNumber(IowHandle handle) override;
    void setReadTimeout(IowHandle handle, unsigned milliseconds) override;
    void setWriteTimeout(IowHandle handle, unsigned milliseconds) override;
    std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                            std::size_t length) override;
    std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) override;

    // Why the last open found fewer interfaces than nodes (a node held by another program, no
    // access), for the user: empty when nothing stood out.
    const std::string& lastProblem() const { return lastProblem_; }

private:
    struct Chip {
        std::uintptr_t handle = 0;
        std::string serial;
        std::uint16_t product = 0;
        std::size_t reportSize = 0;
        int specialNode = -1;  // the descriptor of interface 1
        unsigned readTimeoutMs = Waits::ReportTimeoutMs;
        std::size_t position = 0;  // of the chip's first node among all nodes
        bool present = true;
    };
    Chip* find(IowHandle handle);
    void forget(Chip& chip);
    void scan();

    SystemCalls& calls_;
    std::vector<Chip> chips_;
    std::uintptr_t nextHandle_ = 1;
    std::string lastProblem_;
    FailureCause problem_ = FailureCause::None;
};
