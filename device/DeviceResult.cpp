/*
 * Puts results, failure causes and steps into English words and joins them into one line for a
 * whole DeviceResult. The wordsFor() overloads map one enum value each to a string literal, so the
 * pointers they return stay valid and need no freeing. describe() calls them and deviceName() to
 * say where a failure happened, then what it was. No state is kept between calls.
 */
#include "device/DeviceResult.h"

#include <cstdio>

#include "device/WireProtocol.h"

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added without words. The return after it serves a value outside the enum's names.
const char* wordsFor(I2cResult result) {
    switch (result) {
        case I2cResult::Success:
            return "success";
        case I2cResult::NotTransferred:
            return "nothing transferred";
        case I2cResult::AnswerShort:
            return "answer short";
        case I2cResult::RequestShort:
            return "request short";
        case I2cResult::UnexpectedCount:
            return "unexpected count";
        case I2cResult::ErrorFlag7:
            return "error flag 7";
        case I2cResult::ErrorFlag6:
            return "error flag 6";
        case I2cResult::ReadBackDiffers:
            return "read back differs";
        case I2cResult::NotStarted:
            return "not started";
        case I2cResult::WideWriteFailed:
            return "64-byte write refused";
    }
    return "unknown result";
}

const char* wordsFor(FailureCause cause) {
    switch (cause) {
        case FailureCause::None:
            return "no failure";
        case FailureCause::NoInterface:
            return "no interface attached";
        case FailureCause::PermissionDenied:
            return "permission denied";
        case FailureCause::InterfaceBusy:
            return "held by another program";
        case FailureCause::SystemError:
            return "refused by the system";
        case FailureCause::InterfaceGone:
            return "interface gone";
        case FailureCause::RequestNotTaken:
            return "request not written in full";
        case FailureCause::NoAnswer:
            return "no answer in time";
        case FailureCause::ShortAnswer:
            return "short answer";
        case FailureCause::NoAcknowledge:
            return "no acknowledge";
        case FailureCause::ArbitrationLost:
            return "bus arbitration lost";
        case FailureCause::UnexpectedCount:
            return "unexpected byte count";
        case FailureCause::NotSettled:
            return "answer did not settle";
        case FailureCause::Interrupted:
            return "not started, the program was asked to stop";
        case FailureCause::ReadsDisagree:
            return "reads of the same bytes disagree";
        case FailureCause::ReadBackDiffers:
            return "read back differs";
        case FailureCause::NoTransferClass:
            return "interface without EEPROM and bridge transfers";
    }
    return "unknown cause";
}

// None and an unknown step both give an empty text, not a placeholder. describe() tests for None
// first, so a failure without a step gets no dangling comma.
const char* wordsFor(DeviceStep step) {
    switch (step) {
        case DeviceStep::None:
            return "";
        case DeviceStep::OpenInterface:
            return "opening the interface";
        case DeviceStep::Probe:
            return "probing";
        case DeviceStep::SelectRegister:
            return "selecting register";
        case DeviceStep::WriteRegister:
            return "writing register";
        case DeviceStep::ReadRegister:
            return "reading register";
        case DeviceStep::SelectChannel:
            return "selecting channel";
        case DeviceStep::SetAddress:
            return "setting the address";
        case DeviceStep::ReadBlock:
            return "reading";
        case DeviceStep::WriteBytes:
            return "writing";
        case DeviceStep::AwaitWriteCycle:
            return "waiting for the write cycle";
        case DeviceStep::ReadBack:
            return "reading back";
        case DeviceStep::SelectBridgeBlock:
            return "selecting the block";
        case DeviceStep::ReadBridgeBlock:
            return "reading the block";
        case DeviceStep::WriteBridgeBlock:
            return "writing the block";
    }
    return "";
}

namespace {

// Address 0 matches none of the chips and falls to the default, where it stands for the interface
// itself; another unmatched address is a plain "device".
const char* deviceName(std::uint8_t address) {
    switch (Wire::writeForm(address)) {
        case Wire::BridgeAddress:
            return "DALI bridge";
        case Wire::EepromAddress:
            return "EEPROM";
        case Wire::TransceiverAddress:
            return "transceiver";
        default:
            return address == 0 ? "interface" : "device";
    }
}

}  // namespace

// The code alone decides success; a cause or step set beside it is then not shown. A failure to
// open with no interface attached has device 0 and target -1, and reads "interface, opening the
// interface: no interface attached".
std::string describe(const DeviceResult& result) {
    if (result.ok()) {
        return wordsFor(result.code);
    }
    char where[96];
    if (result.device == 0) {
        std::snprintf(where, sizeof where, "%s", deviceName(0));
    } else {
        std::snprintf(where, sizeof where, "%s 0x%02X", deviceName(result.device), result.device);
    }
    std::string text = where;
    if (result.step != DeviceStep::None) {
        text += std::string(", ") + wordsFor(result.step);
        // Zero is a real register or memory address, so only a negative target is left out. The
        // width of 2 is a minimum: 0 prints as 0x00, 0x1C20 keeps its four digits.
        if (result.target >= 0) {
            char target[16];
            std::snprintf(target, sizeof target, " 0x%02X", static_cast<unsigned>(result.target));
            text += target;
        }
    }
    text += ": ";
    // A result made from a bare code carries no cause, so the code's words stand in:
    // NotTransferred alone gives "interface: nothing transferred".
    text += result.cause == FailureCause::None ? wordsFor(result.code) : wordsFor(result.cause);
    return text;
}
