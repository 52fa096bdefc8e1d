#include "device/Transceiver.h"

#include "device/I2cResult.h"

PackedKeys packKeyCodes(const KeyCodes& codes) {
    return {static_cast<std::uint8_t>((codes[1] << 4) | (codes[0] & 0x0F)),
            static_cast<std::uint8_t>((codes[3] << 4) | (codes[2] & 0x0F))};
}

KeyCodes unpackKeyBytes(PackedKeys packed) {
    return {static_cast<std::uint8_t>(packed.ab & 0x0F), static_cast<std::uint8_t>(packed.ab >> 4),
            static_cast<std::uint8_t>(packed.cd & 0x0F), static_cast<std::uint8_t>(packed.cd >> 4)};
}

TransceiverOutcome outcomeOfStatus(std::uint8_t status) {
    switch (status & 0xC0) {
        case 0xC0:
            return TransceiverOutcome::Success;
        case 0x80:
            return TransceiverOutcome::Rejected;
        default:
            return TransceiverOutcome::Waiting;
    }
}

int Transceiver::selectTransceiverRegister(std::uint8_t reg) {
    const std::uint8_t head[] = {I2cLink::WriteReportId, 0xC2, Address, reg};
    Report report = link_.newReport(head);
    link_.sendReport(report);  // the count written is not judged here
    if (!link_.receiveReport(report)) {
        link_.discardPendingAnswers();
        return I2cResult::AnswerShort;
    }
    return report[1] == 2 ? I2cResult::Success : I2cResult::UnexpectedCount;
}

int Transceiver::writeTransceiverRegister(std::uint8_t reg, std::uint8_t value) {
    const std::uint8_t head[] = {I2cLink::WriteReportId, 0xC3, Address, reg, value};
    Report report = link_.newReport(head);
    link_.sendReport(report);  // the count written is not judged here
    if (!link_.receiveReport(report)) {
        link_.discardPendingAnswers();
        return I2cResult::AnswerShort;
    }
    return report[1] == 3 ? I2cResult::Success : I2cResult::UnexpectedCount;
}

int Transceiver::readTransceiverRegister(std::uint8_t reg, std::uint8_t& value) {
    // Without the select the module answers from the register it pointed at before.
    const int selected = selectTransceiverRegister(reg);
    if (selected != I2cResult::Success) {
        return selected;
    }
    const std::uint8_t head[] = {I2cLink::ReadReportId, 0x01, Address | 1};
    Report report = link_.newReport(head);
    if (!link_.sendReport(report)) {
        return I2cResult::RequestShort;
    }
    if (!link_.receiveReport(report)) {
        link_.discardPendingAnswers();
        return I2cResult::AnswerShort;
    }
    if (report[1] != 1) {
        return I2cResult::UnexpectedCount;
    }
    value = report[2];
    return I2cResult::Success;
}

int Transceiver::readChannelBitmap(std::array<int, ChannelCount>& channels, int& count) {
    for (int i = 0; i < 4; ++i) {
        link_.clock().sleepMs(10);
        std::uint8_t bits = 0;
        const int result = readTransceiverRegister(static_cast<std::uint8_t>(OccupancyRegister + i), bits);
        if (result != I2cResult::Success) {
            return result;
        }
        for (int k = 0; k < 8; ++k) {
            if (bits & (1u << k)) {
                channels[static_cast<std::size_t>(8 * i + k)] = 8 * i + k + 1;
                ++count;
            }
        }
    }
    return I2cResult::Success;
}

int Transceiver::writeModeAndWait(std::uint8_t mode) {
    const int result = writeTransceiverRegister(ModeRegister, mode);
    if (result == I2cResult::Success) {
        link_.clock().sleepMs(mode == 0 ? 1000 : 100);
    }
    return result;
}

int Transceiver::writeKeyBytes(int channelIndex, PackedKeys packed) {
    if (writeTransceiverRegister(ChannelRegister, static_cast<std::uint8_t>(channelIndex)) !=
        I2cResult::Success) {
        return 0;
    }
    const int first = writeTransceiverRegister(CustomByte1Register, packed.ab);
    const int second = writeTransceiverRegister(CustomByte2Register, packed.cd);
    return first | second;
}

Transceiver::KeyBytesRead Transceiver::readKeyBytes(int channelIndex) {
    KeyBytesRead read;
    if (writeTransceiverRegister(ChannelRegister, static_cast<std::uint8_t>(channelIndex)) !=
        I2cResult::Success) {
        read.failedStep = KeyReadStep::SelectChannel;
        return read;
    }
    link_.clock().sleepMs(10);
    if (readTransceiverRegister(CustomByte1Register, read.packed.ab) != I2cResult::Success) {
        read.failedStep = KeyReadStep::CustomByte1;
        return read;
    }
    link_.clock().sleepMs(10);
    if (readTransceiverRegister(CustomByte2Register, read.packed.cd) != I2cResult::Success) {
        read.failedStep = KeyReadStep::CustomByte2;
    }
    return read;
}

int Transceiver::startLearning(int channelIndex) {
    return writeChannelSequence(channelIndex, Learn);
}

int Transceiver::eraseChannel(int channelIndex) {
    return writeChannelSequence(channelIndex, Erase);
}

int Transceiver::writeChannelSequence(int channelIndex, std::uint8_t mode) {
    int result = writeTransceiverRegister(ModeRegister, Prepare);
    if (result == I2cResult::Success) {
        result = writeTransceiverRegister(ChannelRegister, static_cast<std::uint8_t>(channelIndex));
    }
    if (result == I2cResult::Success) {
        result = writeTransceiverRegister(ModeRegister, mode);
    }
    return result;
}

int Transceiver::eraseAllChannels() {
    for (int channel = 0; channel < ChannelCount; ++channel) {
        link_.clock().sleepMs(10);
        int result = writeTransceiverRegister(ModeRegister, Prepare);
        if (result == I2cResult::Success) {
            result = writeTransceiverRegister(ChannelRegister, static_cast<std::uint8_t>(channel));
        }
        if (result == I2cResult::Success) {
            result = writeTransceiverRegister(ModeRegister, Erase);
        }
        if (result != I2cResult::Success) {
            return result;
        }
    }
    return I2cResult::Success;
}
