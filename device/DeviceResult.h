#pragma once

#include <cstdint>
#include <string>

#include "device/I2cResult.h"

// What happened when an operation on the interface or the gateway's bus failed, finer than its
// result code: an answer cut short and an answer that never came both give AnswerShort.
enum class FailureCause {
    None,
    NoInterface,       // no interface is attached
    PermissionDenied,  // an interface is attached, but this user may not open it
    InterfaceBusy,     // another program holds the interface
    SystemError,       // the system refused the interface for another reason
    InterfaceGone,     // the interface went away while in use
    RequestNotTaken,   // the request report was not written in full
    NoAnswer,          // no answer report came within the read time-out
    ShortAnswer,       // the answer report came back short
    NoAcknowledge,     // the device did not acknowledge (bit 7 of the answer's status)
    ArbitrationLost,   // bit 6 of the answer's status
    UnexpectedCount,   // the answer counts other bytes than were written or asked for
    NotSettled,        // the 64-byte write's answer did not settle
    ReadBackDiffers,   // written, but reading it back gave other bytes
    NoTransferClass,   // the interface carries no EEPROM or bridge transfers
    Interrupted,       // not started: the program was asked to stop (Ctrl+C, say)
    ReadsDisagree,     // the same bytes read again came back different each time (noise)
};

// The step of an operation that failed.
enum class DeviceStep {
    None,
    OpenInterface,
    Probe,
    SelectRegister,
    WriteRegister,
    ReadRegister,
    SelectChannel,
    SetAddress,
    ReadBlock,
    WriteBytes,
    AwaitWriteCycle,
    ReadBack,
    SelectBridgeBlock,
    ReadBridgeBlock,
    WriteBridgeBlock,
};

// The result of an operation on the gateway and, for a failure, where it happened: the device by
// its bus address (write form; 0 for the interface itself), the step with the register or memory
// address it worked on (-1: none), and what happened.
struct [[nodiscard]] DeviceResult {
    I2cResult code = I2cResult::Success;
    FailureCause cause = FailureCause::None;
    std::uint8_t device = 0;
    DeviceStep step = DeviceStep::None;
    int target = -1;

    // A result that names no place: a success, or a failure that is no device's.
    constexpr DeviceResult(I2cResult result = I2cResult::Success) : code(result) {}  // NOLINT: implicit
    constexpr DeviceResult(I2cResult result, FailureCause what, std::uint8_t at, DeviceStep during,
                           int on = -1)
        : code(result), cause(what), device(at), step(during), target(on) {}

    constexpr bool ok() const { return code == I2cResult::Success; }
    // The same failure given with another code, as an operation built from this one reports it.
    constexpr DeviceResult withCode(I2cResult result) const {
        DeviceResult changed = *this;
        changed.code = result;
        return changed;
    }
    // The same failure, as the step of the operation built from it.
    constexpr DeviceResult asStep(DeviceStep during, int on) const {
        DeviceResult changed = *this;
        changed.step = during;
        changed.target = on;
        return changed;
    }
    friend constexpr bool operator==(const DeviceResult& result, I2cResult code) {
        return result.code == code;
    }
};

// Leaves a result unread on purpose, the reason given at the call ("setTransceiverMode logs it"):
// DeviceResult and I2cResult must be read, so every result left unread is seen and explained.
constexpr void ignoreResult(const DeviceResult& /*result*/, const char* /*why*/) {}

// Words for developers and the hardware check; the user reads them in the texts' languages.
const char* wordsFor(FailureCause cause);
const char* wordsFor(DeviceStep step);
// "EEPROM 0xA0, setting the address 0x1C20: no acknowledge"; "success" for a success.
std::string describe(const DeviceResult& result);
