#pragma once

#include <string>
#include <vector>

#include "hardware/ChipListKit.h"
#include "hardware/SystemCalls.h"

// A chip as the kernel's driver shows it: the descriptor of its special-mode node.
struct LinuxChip : ListedChip {
    int specialNode = -1;  // the descriptor of interface 1
};

// The interface library over the kernel's iowarrior driver. Each chip shows as two nodes, one
// per USB interface; they are paired by serial number and the special-mode node (interface 1)
// carries the I2C reports. Reads wait with poll() for at most the read time-out, so a missing
// answer comes back short instead of blocking; an unplugged chip fails its transfers.
class LinuxIowKit : public ChipListKit<LinuxChip> {
public:
    static constexpr std::uint32_t Vendor = 0x07C0;

    explicit LinuxIowKit(SystemCalls& calls) : calls_(calls) {}
    ~LinuxIowKit() override;

    void setWriteTimeout(IowHandle handle, unsigned milliseconds) override;
    std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                            std::size_t length) override;
    std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) override;

    // Why the last open found fewer interfaces than nodes (a node held by another program, no
    // access), for the user: empty when nothing stood out.
    std::string lastProblem() const { return openProblemText(); }

private:
    void scan() override;
    void forget(LinuxChip& chip) override;

    SystemCalls& calls_;
};
