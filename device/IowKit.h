#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "device/DeviceResult.h"
#include "device/IowHandle.h"

// The interface library: the only operations the program needs from the IO-Warrior driver layer.
// Every report goes over pipe 1, the chip's special-mode interface that carries the I2C reports.
class IowKit {
public:
    static constexpr int SpecialModePipe = 1;

    virtual ~IowKit() = default;

    // Opens every attached interface and gives the first one, or none when nothing is attached.
    virtual IowHandle openAll() = 0;
    // Why the last openAll() opened fewer interfaces than are attached: an interface the user
    // may not open (PermissionDenied), one another program holds (InterfaceBusy), another refusal
    // of the system (SystemError); None when nothing stood out. The text names the interface
    // and gives the system's words.
    virtual FailureCause openProblem() const { return FailureCause::None; }
    virtual std::string openProblemText() const { return {}; }
    // Closes the interfaces opened by openAll().
    virtual void close(IowHandle handle) = 0;
    // Number of attached (opened) interfaces, 0 when none.
    virtual unsigned count() = 0;
    // The interface with the given number, 1..count().
    virtual IowHandle interfaceByNumber(unsigned number) = 0;
    // The USB product id; also asked for a handle that is none.
    virtual std::uint16_t productId(IowHandle handle) = 0;
    // The chip's serial number, at most 9 characters.
    virtual std::string serialNumber(IowHandle handle) = 0;
    virtual void setReadTimeout(IowHandle handle, unsigned milliseconds) = 0;
    virtual void setWriteTimeout(IowHandle handle, unsigned milliseconds) = 0;
    // Writes one report; gives the number of bytes written, equal to length on success.
    virtual std::size_t writeReport(IowHandle handle, int pipe, const std::uint8_t* buffer,
                                    std::size_t length) = 0;
    // Reads one report; gives the number of bytes read, less than length after the read time-out.
    virtual std::size_t readReport(IowHandle handle, int pipe, std::uint8_t* buffer, std::size_t length) = 0;
};
