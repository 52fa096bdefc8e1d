/*
 * Puts a failed device operation into words. The step, the cause and the device are each
 * translated by a switch of their own, and failureDetails() joins the three into one sentence,
 * then adds the system's words and the access hint as further lines. Nothing is stored between
 * calls: the language comes from the texts passed in.
 */
#include "gateway/FailureDetails.h"

#include <algorithm>

#include "device/Waits.h"
#include "device/WireProtocol.h"

namespace {

// The digits are a minimum width filled with zeros: 10 with two digits gives "0A", with four
// "000A". A longer number is not cut.
QString hex(int value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

QString stepWords(DeviceStep step, int target, const Texts& texts) {
    // A negative target is shown as 0, so the hexadecimal words never get a minus sign and the
    // channel words never a number below 1.
    const int on = std::max(target, 0);
    switch (step) {
        case DeviceStep::None:
            return {};
        case DeviceStep::OpenInterface:
            return texts.text(TextId::StepOpenInterface);
        case DeviceStep::Probe:
            return texts.text(TextId::StepProbe);
        case DeviceStep::SelectRegister:
            return texts.text(TextId::StepSelectRegister).arg(hex(on, 2));
        case DeviceStep::WriteRegister:
            return texts.text(TextId::StepWriteRegister).arg(hex(on, 2));
        case DeviceStep::ReadRegister:
            return texts.text(TextId::StepReadRegister).arg(hex(on, 2));
        case DeviceStep::SelectChannel:
            // The target is an index from 0: target 4 is shown as channel 5.
            return texts.text(TextId::StepSelectChannel).arg(on + 1);  // channels are numbered from 1
        case DeviceStep::SetAddress:
            // The EEPROM steps show their address with four digits, while registers and bridge
            // blocks get two.
            return texts.text(TextId::StepSetAddress).arg(hex(on, 4));
        case DeviceStep::ReadBlock:
            return texts.text(TextId::StepReadBlock).arg(hex(on, 4));
        case DeviceStep::WriteBytes:
            return texts.text(TextId::StepWriteBytes).arg(hex(on, 4));
        case DeviceStep::AwaitWriteCycle:
            return texts.text(TextId::StepAwaitWriteCycle).arg(hex(on, 4));
        case DeviceStep::ReadBack:
            return texts.text(TextId::StepReadBack).arg(hex(on, 2));
        case DeviceStep::SelectBridgeBlock:
            return texts.text(TextId::StepSelectBridgeBlock).arg(hex(on, 2));
        case DeviceStep::ReadBridgeBlock:
            return texts.text(TextId::StepReadBridgeBlock).arg(hex(on, 2));
        case DeviceStep::WriteBridgeBlock:
            return texts.text(TextId::StepWriteBridgeBlock).arg(hex(on, 2));
    }
    // Reached only by a value that none of the cases names; the text is then empty, as for no
    // step.
    return {};
}

QString causeWords(FailureCause cause, const Texts& texts) {
    switch (cause) {
        case FailureCause::None:
            return {};
        case FailureCause::NoInterface:
            return texts.text(TextId::CauseNoInterface);
        case FailureCause::PermissionDenied:
            return texts.text(TextId::CausePermissionDenied);
        case FailureCause::InterfaceBusy:
            return texts.text(TextId::CauseInterfaceBusy);
        case FailureCause::SystemError:
            return texts.text(TextId::CauseSystemError);
        case FailureCause::InterfaceGone:
            return texts.text(TextId::CauseInterfaceGone);
        case FailureCause::RequestNotTaken:
            return texts.text(TextId::CauseRequestNotTaken);
        case FailureCause::NoAnswer:
            // The text takes the time-out in milliseconds, so the words follow the constant when
            // it is changed.
            return texts.text(TextId::CauseNoAnswer).arg(Waits::ReportTimeoutMs);
        case FailureCause::ShortAnswer:
            return texts.text(TextId::CauseShortAnswer);
        case FailureCause::NoAcknowledge:
            return texts.text(TextId::CauseNoAcknowledge);
        case FailureCause::ArbitrationLost:
            return texts.text(TextId::CauseArbitrationLost);
        case FailureCause::UnexpectedCount:
            return texts.text(TextId::CauseUnexpectedCount);
        case FailureCause::NotSettled:
            return texts.text(TextId::CauseNotSettled);
        case FailureCause::ReadBackDiffers:
            return texts.text(TextId::CauseReadBackDiffers);
        case FailureCause::NoTransferClass:
            return texts.text(TextId::CauseNoTransferClass);
        case FailureCause::Interrupted:
            return texts.text(TextId::CauseInterrupted);
        case FailureCause::ReadsDisagree:
            return texts.text(TextId::CauseReadsDisagree);
    }
    // As in stepWords(), a value outside the cases gives an empty text.
    return {};
}

QString deviceWords(std::uint8_t address, const Texts& texts) {
    // The read bit is cleared first, so both forms of an address find the same device: 0xC5
    // becomes 0xC4, the transceiver.
    switch (Wire::writeForm(address)) {
        case Wire::BridgeAddress:
            return texts.text(TextId::DeviceBridge);
        case Wire::EepromAddress:
            return texts.text(TextId::DeviceEeprom);
        case Wire::TransceiverAddress:
            return texts.text(TextId::DeviceTransceiver);
        default:
            return QStringLiteral("?");
    }
}

QString failureDetails(const DeviceResult& failure, const Texts& texts, const QString& systemText) {
    // A failure without a cause gives nothing at all, even when a system text was passed along.
    if (failure.ok() || failure.cause == FailureCause::None) {
        return {};
    }
    const QString what = causeWords(failure.cause, texts);
    // Device 0 stands for the interface itself, where neither an address nor a step is named. For
    // a bus device all four words go into one arg() call, which fills the places in a single pass:
    // a percent sign inside one of the words is not taken for a place of the next. The address is
    // shown as it was used, read bit included.
    QString details = failure.device == 0
                          ? texts.text(TextId::FailureAtInterface).arg(what)
                          : texts.text(TextId::FailureAtDevice)
                                .arg(deviceWords(failure.device, texts), hex(failure.device, 2),
                                     stepWords(failure.step, failure.target, texts), what);
    // These lines come after the sentence in a fixed order: the system's own words first, the hint
    // on access rights last.
    if (!systemText.isEmpty()) {
        details += QChar(u'\n') + texts.text(TextId::SystemSays).arg(systemText);
    }
    if (failure.cause == FailureCause::PermissionDenied) {
        details += QChar(u'\n') + texts.text(TextId::PermissionDeniedHint);
    }
    return details;
}
