#pragma once

#include <string>
#include <vector>

#include "hardware/ChipListKit.h"
#include "hardware/HidCalls.h"

// A chip as the HID library reaches it: its special-mode interface's path and the device opened.
struct HidChip : ListedChip {
    HidCalls::Device device = 0;
    std::string path;
};

// The interface library over a HID library (hidapi): the Windows backend, and on Linux the one
// for chips the kernel's iowarrior driver does not hold. Each chip shows as two HID interfaces;
// its special-mode interface (1) carries the I2C reports as output and input reports of the
// chip's size. A read waits at most the read time-out, so a missing answer comes back short; a
// chip whose reads fail is gone and fails its transfers from then on.
class HidIowKit : public ChipListKit<HidChip> {
public:
    static constexpr std::uint16_t Vendor = 0x07C0;
    static constexpr int SpecialModeInterface = 1;
    // The serial number as the program shows it is at most this long.
    static constexpr std::size_t SerialLength = 9;

    explicit HidIowKit(HidCalls& calls) : calls_(calls) {}
    ~HidIowKit() override;
    HidIowKit(const HidIowKit&) = delete;
    HidIowKit& operator=(const HidIowKit&) = delete;

    // The report size of the chips this backend drives: 8 for the 24 and 40, 64 for the 56, 0 for
    // any other product (not taken).
    static std::size_t reportSizeOf(std::uint16_t product);

    void setWriteTimeout(IowHandle handle, unsigned milliseconds) override;
    std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                            std::size_t length) override;
    std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) override;

private:
    void scan() override;
    void forget(HidChip& chip) override;

    HidCalls& calls_;
    std::vector<std::uint8_t> output_;  // the report id and the report, as the library takes them
};
