/*
 * Turns register accesses on the radio module into channel, key and mode operations over an
 * I2cLink. A register read is two transactions, a select and then a one-byte read; a write carries
 * the register and value together. Longer sequences stop at a failed step, except that
 * writeKeyBytes() tries its second byte regardless. Reads that decide something are repeated until
 * two agree. knownMode_ is the state shared between calls: writeModeAndWait() alone sets it, and
 * any write to the mode register or failed transaction clears it.
 */
#include "device/Transceiver.h"

#include <algorithm>
#include <utility>
#include <vector>

// Codes 1, 2, 3, 4 give ab = (2 << 4) | 1 = 0x21 and cd = 0x43. Bits above the low four are lost
// in every code: the mask drops them for the first of a pair, the cast to eight bits for the
// second.
PackedKeys packKeyCodes(const KeyCodes& codes) {
    constexpr int Bits = Transceiver::KeyCodeBits;
    constexpr std::uint8_t Mask = Transceiver::KeyCodeMask;
    return {static_cast<std::uint8_t>((codes[1] << Bits) | (codes[0] & Mask)),
            static_cast<std::uint8_t>((codes[3] << Bits) | (codes[2] & Mask))};
}

// Undoes packKeyCodes(): 0x21 splits into 0x21 & 0x0F = 1 and 0x21 >> 4 = 2.
KeyCodes unpackKeyBytes(PackedKeys packed) {
    constexpr int Bits = Transceiver::KeyCodeBits;
    constexpr std::uint8_t Mask = Transceiver::KeyCodeMask;
    return {static_cast<std::uint8_t>(packed.ab & Mask), static_cast<std::uint8_t>(packed.ab >> Bits),
            static_cast<std::uint8_t>(packed.cd & Mask), static_cast<std::uint8_t>(packed.cd >> Bits)};
}

namespace {

// Reads until two reads agree, at most three times: one misread between two good reads is
// outvoted. Three reads that all differ give `disagreeing`.
template <typename Value, typename ReadOnce>
DeviceResult readUntilTwoAgree(Value& value, ReadOnce readOnce, const DeviceResult& disagreeing) {
    constexpr int MaxReads = 3;
    std::vector<Value> reads;
    for (int read = 0; read < MaxReads; ++read) {
        // A fresh, zeroed candidate for each read matters to readers that add to their argument,
        // as readChannelBitmap() does with its count.
        Value candidate{};
        // A failed read ends the vote at once instead of using up a try, and value keeps what the
        // caller had in it.
        if (const DeviceResult result = readOnce(candidate); !result.ok()) {
            return result;
        }
        // The match may be with any earlier read, not just the last: for A, B, A the third read
        // agrees with the first.
        if (std::find(reads.begin(), reads.end(), candidate) != reads.end()) {
            value = candidate;
            return I2cResult::Success;
        }
        reads.push_back(candidate);
    }
    return disagreeing;
}

}  // namespace

TransceiverOutcome outcomeOfStatus(std::uint8_t status) {
    // The low six bits are ignored: 0xC5 counts as 0xC0, a success, while 0x05 and 0x45 both mean
    // waiting.
    switch (status & Transceiver::OutcomeMask) {
        case Transceiver::LearnedOrReceived:
            return TransceiverOutcome::Success;
        case Transceiver::KnownElsewhereOrUnknown:
            return TransceiverOutcome::Rejected;
        default:
            return TransceiverOutcome::Waiting;
    }
}

// The register writes judge the answer by its count (2 for a select, 3 for a write) and read
// the answer whatever the count written.
DeviceResult Transceiver::selectTransceiverRegister(std::uint8_t reg) {
    // The module's address travels as the first byte of the buffer, so ExactCount expects 2 here
    // and 3 for a register write.
    const std::uint8_t bus[] = {Address, reg};
    const DeviceResult result = link_.write(bus, {.step = DeviceStep::SelectRegister,
                                                  .target = reg,
                                                  .status = StatusRule::ExactCount,
                                                  .requestJudged = false});
    if (!result.ok()) {
        knownMode_.reset();  // a failed transaction may have reached any register
    }
    return result;
}

DeviceResult Transceiver::writeTransceiverRegister(std::uint8_t reg, std::uint8_t value) {
    const std::uint8_t bus[] = {Address, reg, value};
    // The module is left in its resting mode also when the program was asked to stop, so that
    // the gateway goes on acting on its hand transmitters.
    const DeviceResult result =
        link_.write(bus, {.step = DeviceStep::WriteRegister,
                          .target = reg,
                          .status = StatusRule::ExactCount,
                          .requestJudged = false,
                          .evenWhenStopping = reg == ModeRegister && value == Resting});
    if (!result.ok() || reg == ModeRegister) {
        knownMode_.reset();  // writeModeAndWait() alone tells the mode it set
    }
    return result;
}

DeviceResult Transceiver::readTransceiverRegister(std::uint8_t reg, std::uint8_t& value) {
    // Without the select the module answers from the register it pointed at before.
    const DeviceResult selected = selectTransceiverRegister(reg);
    if (!selected.ok()) {
        return selected;
    }
    std::vector<std::uint8_t> bytes;
    const DeviceResult read = link_.read(
        Address, 1, {.step = DeviceStep::ReadRegister, .target = reg, .status = StatusRule::ExactCount},
        bytes);
    // On failure value is left untouched, so callers must look at the result before using it.
    if (read.ok()) {
        value = bytes.at(0);
    } else {
        knownMode_.reset();
    }
    return read;
}

// Adds to its arguments without clearing them, so both must come in zeroed. Bit k of register i
// stands for index 8 * i + k: bit 2 of register 0x21 is index 10, stored as channel 11. A failure
// part way leaves the channels of the earlier registers filled in.
DeviceResult Transceiver::readChannelBitmap(std::array<int, ChannelCount>& channels, int& count) {
    for (int i = 0; i < OccupancyRegisters; ++i) {
        link_.clock().sleepMs(Waits::BeforeRegisterReadMs);
        std::uint8_t bits = 0;
        const DeviceResult result =
            readTransceiverRegister(static_cast<std::uint8_t>(OccupancyRegister + i), bits);
        if (!result.ok()) {
            return result;
        }
        for (int k = 0; k < ChannelsPerRegister; ++k) {
            if (bits & (1u << k)) {
                const int index = ChannelsPerRegister * i + k;
                channels[static_cast<std::size_t>(index)] = index + 1;
                ++count;
            }
        }
    }
    return I2cResult::Success;
}

// The whole bitmap is one vote: two complete passes over the four registers must match, channels
// and count alike. The caller's arguments change only after that.
DeviceResult Transceiver::readConfirmedChannelBitmap(std::array<int, ChannelCount>& channels, int& count) {
    using Bitmap = std::pair<std::array<int, ChannelCount>, int>;
    Bitmap agreed;
    const DeviceResult result =
        readUntilTwoAgree(agreed, [this](Bitmap& read) { return readChannelBitmap(read.first, read.second); },
                          {I2cResult::ReadBackDiffers, FailureCause::ReadsDisagree, Address,
                           DeviceStep::ReadRegister, OccupancyRegister});
    if (result.ok()) {
        channels = agreed.first;
        count = agreed.second;
    }
    return result;
}

DeviceResult Transceiver::writeModeAndWait(std::uint8_t mode) {
    const DeviceResult result = writeTransceiverRegister(ModeRegister, mode);
    if (result.ok()) {
        link_.clock().sleepMs(mode == Off ? Waits::AfterModeZeroMs : Waits::AfterModeChangeMs);
        // Must follow the write, which clears knownMode_ even when it succeeds. Setting it after
        // the sleep means the mode is reported as known only once the module has had its settling
        // time.
        knownMode_ = mode;
    }
    return result;
}

DeviceResult Transceiver::selectChannel(int channelIndex) {
    const DeviceResult result =
        writeTransceiverRegister(ChannelRegister, static_cast<std::uint8_t>(channelIndex));
    // A failure is relabelled with the channel index, so the report names the channel rather than
    // a bare register. The index is not range-checked before it is cut to one byte.
    return result.ok() ? result : result.asStep(DeviceStep::SelectChannel, channelIndex);
}

DeviceResult Transceiver::writeKeyBytes(int channelIndex, PackedKeys packed) {
    const DeviceResult selected = selectChannel(channelIndex);
    if (!selected.ok()) {
        return selected;
    }
    const I2cLink::StopDeferral whole(link_);  // chosen: never one key byte new and the other old
    const DeviceResult first = writeTransceiverRegister(CustomByte1Register, packed.ab);
    const DeviceResult second = writeTransceiverRegister(CustomByte2Register, packed.cd);
    // If both writes fail, the first failure is reported; if only one does, that one is.
    return first.ok() ? second : first;
}

// The bytes count only when failedStep is None: after a failure at the second byte, packed.ab is
// already filled while packed.cd still holds 0.
Transceiver::KeyBytesRead Transceiver::readKeyBytes(int channelIndex, int beforeReadMs) {
    KeyBytesRead read;
    read.result = selectChannel(channelIndex);
    if (!read.result.ok()) {
        read.failedStep = KeyReadStep::SelectChannel;
        return read;
    }
    link_.clock().sleepMs(beforeReadMs);
    read.result = readTransceiverRegister(CustomByte1Register, read.packed.ab);
    if (!read.result.ok()) {
        read.failedStep = KeyReadStep::CustomByte1;
        return read;
    }
    link_.clock().sleepMs(beforeReadMs);
    read.result = readTransceiverRegister(CustomByte2Register, read.packed.cd);
    if (!read.result.ok()) {
        read.failedStep = KeyReadStep::CustomByte2;
    }
    return read;
}

DeviceResult Transceiver::readConfirmedKeyBytes(int channelIndex, PackedKeys& packed) {
    return readUntilTwoAgree(packed,
                             [this, channelIndex](PackedKeys& read) {
                                 // Each try selects the channel again, so a select that went
                                 // astray once can be outvoted like a misread byte. Bytes from a
                                 // failed read are copied too, but the failed result ends the vote
                                 // before they are compared.
                                 const KeyBytesRead once = readKeyBytes(channelIndex);
                                 read = once.packed;
                                 return once.result;
                             },
                             {I2cResult::ReadBackDiffers, FailureCause::ReadsDisagree, Address,
                              DeviceStep::ReadRegister, CustomByte1Register});
}

DeviceResult Transceiver::startLearning(int channelIndex) {
    return writeChannelSequence(channelIndex, Learn);
}

DeviceResult Transceiver::startLearning(int channelIndex, PackedKeys marker) {
    return writeConfirmedChannelSequence(channelIndex, marker, Learn);
}

DeviceResult Transceiver::eraseChannel(int channelIndex, PackedKeys marker) {
    return writeConfirmedChannelSequence(channelIndex, marker, Erase);
}

// Prepare is written once; only the select and read-back are repeated. After a last mismatch the
// module still stands in Prepare, and leaving that mode is up to the caller.
DeviceResult Transceiver::writeConfirmedChannelSequence(int channelIndex, PackedKeys marker,
                                                        std::uint8_t mode) {
    if (const DeviceResult prepared = writeTransceiverRegister(ModeRegister, Prepare); !prepared.ok()) {
        return prepared;
    }
    for (int attempt = 0; attempt < SelectAttempts; ++attempt) {
        const KeyBytesRead read = readKeyBytes(channelIndex);
        // A bus failure returns at once; the attempts are for reads that worked but found other
        // key bytes.
        if (read.failedStep != KeyReadStep::None) {
            return read.result;
        }
        if (read.packed == marker) {
            // The matching read has just shown which channel is selected, so nothing may select
            // another one between it and this write.
            return writeTransceiverRegister(ModeRegister, mode);
        }
    }
    return {I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers, Address, DeviceStep::SelectChannel,
            channelIndex};
}

DeviceResult Transceiver::readConfirmedRegister(std::uint8_t reg, std::uint8_t& value) {
    return readUntilTwoAgree(
        value, [this, reg](std::uint8_t& read) { return readTransceiverRegister(reg, read); },
        {I2cResult::ReadBackDiffers, FailureCause::ReadsDisagree, Address, DeviceStep::ReadRegister, reg});
}

DeviceResult Transceiver::readConfirmedOutcome(TransceiverOutcome& outcome) {
    std::uint8_t status = 0;
    if (const DeviceResult read = readTransceiverRegister(StatusRegister, status); !read.ok()) {
        return read;
    }
    outcome = outcomeOfStatus(status);
    // Waiting needs no second read: a wrong one only delays the answer until the next poll.
    if (outcome == TransceiverOutcome::Waiting) {
        return I2cResult::Success;
    }
    std::uint8_t again = 0;
    // If this read fails, outcome still holds the unconfirmed first answer, so the result has to
    // be checked first.
    if (const DeviceResult read = readTransceiverRegister(StatusRegister, again); !read.ok()) {
        return read;
    }
    // Outcomes are compared, not raw bytes: 0xC1 and 0xC3 agree as Success, while 0xC0 followed by
    // 0x00 gives Waiting.
    if (outcomeOfStatus(again) != outcome) {
        outcome = TransceiverOutcome::Waiting;  // the next tick reads it afresh
    }
    return I2cResult::Success;
}

DeviceResult Transceiver::eraseChannel(int channelIndex) {
    return writeChannelSequence(channelIndex, Erase);
}

// The channel has to be in place before the final mode write, which makes the module act on it.
// With the select failed, that write is skipped, so a channel chosen earlier is not learned or
// erased by mistake.
DeviceResult Transceiver::writeChannelSequence(int channelIndex, std::uint8_t mode) {
    DeviceResult result = writeTransceiverRegister(ModeRegister, Prepare);
    if (result.ok()) {
        result = selectChannel(channelIndex);
    }
    if (result.ok()) {
        result = writeTransceiverRegister(ModeRegister, mode);
    }
    return result;
}

DeviceResult Transceiver::eraseAllChannels() {
    for (int channel = 0; channel < ChannelCount; ++channel) {
        // The pause comes before every erase, the first included. If channel index 5 fails, 0 to 4
        // have already had their erase written and 6 to 31 are not attempted.
        link_.clock().sleepMs(Waits::BeforeChannelEraseMs);
        const DeviceResult result = writeChannelSequence(channel, Erase);
        if (!result.ok()) {
            return result;
        }
    }
    return I2cResult::Success;
}
