#pragma once

#include <string>
#include <vector>

#include "device/IowKit.h"
#include "device/Waits.h"
#include "hardware/HidCalls.h"

// The interface library over a HID library (hidapi): the Windows backend, and on Linux the one
// for chips the kernel's iowarrior driver does not hold. Each chip shows as two HID interfaces;
// its special-mode interface (1) carries the I2C reports as output and input reports of the
// chip's size. A read waits at most the read time-out, so a missing answer comes back short; a
// chip whose reads fail is gone and fails its transfers from then on.
class HidIowKit : public IowKit {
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

    IowHandle openAll() override;
    FailureCause openProblem() const override { return problem_; }
    std::string openProblemText() const override { return problemText_; }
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

private:
    struct Chip {
        std::uintptr_t handle = 0;
        HidCalls::Device device = 0;
        std::string path;
        std::string serial;
        std::uint16_t product = 0;
        std::size_t reportSize = 0;
        unsigned readTimeoutMs = Waits::ReportTimeoutMs;
        std::size_t position = 0;  // in the library's list of interfaces
        bool present = true;
    };
    Chip* find(IowHandle handle);
    void forget(Chip& chip);
    void scan();

    HidCalls& calls_;
    std::vector<Chip> chips_;
    std::vector<std::uint8_t> output_;  // the report id and the report, as the library takes them
    std::uintptr_t nextHandle_ = 1;
    std::string problemText_;
    FailureCause problem_ = FailureCause::None;
};
