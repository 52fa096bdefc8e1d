#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "device/I2cLink.h"

// The four 4-bit key codes of one transmitter, keys A..D.
using KeyCodes = std::array<std::uint8_t, 4>;

// Packed keys: byte #1 holds A (low nibble) and B, byte #2 holds C (low nibble) and D.
struct PackedKeys {
    std::uint8_t ab = 0;
    std::uint8_t cd = 0;
    friend bool operator==(const PackedKeys&, const PackedKeys&) = default;
};

PackedKeys packKeyCodes(const KeyCodes& codes);
KeyCodes unpackKeyBytes(PackedKeys packed);

// What the status register tells, masked with 0xC0.
enum class TransceiverOutcome {
    Waiting,   // 0x00 or 0x40
    Success,   // 0xC0: learned, or a key of a learned transmitter received
    Rejected,  // 0x80: already learned elsewhere, or a key of an unknown transmitter
};
TransceiverOutcome outcomeOfStatus(std::uint8_t status);

// The PXM31 radio transceiver module at Wire::TransceiverAddress: register accesses and the short register
// sequences built from them. Failures come back as I2C result codes with their place.
class Transceiver {
public:
    static constexpr std::uint8_t Address = Wire::TransceiverAddress;
    static constexpr int ChannelCount = 32;
    // The status register's outcome bits and their values.
    static constexpr std::uint8_t OutcomeMask = 0xC0;
    static constexpr std::uint8_t LearnedOrReceived = 0xC0;
    static constexpr std::uint8_t KnownElsewhereOrUnknown = 0x80;
    // The occupancy bitmap: four registers from OccupancyRegister, eight channels each.
    static constexpr int OccupancyRegisters = 4;
    static constexpr int ChannelsPerRegister = 8;
    // A key code is 4 bits; a custom byte packs two, the first in its low nibble.
    static constexpr std::uint8_t KeyCodeMask = 0x0F;
    static constexpr int KeyCodeBits = 4;

    enum Register : std::uint8_t {
        ModeRegister = 0,
        StatusRegister = 1,
        ChannelRegister = 2,
        KeyNumberRegister = 3,
        CustomByte1Register = 4,
        CustomByte2Register = 5,
        OccupancyRegister = 0x20,
    };
    enum Mode : std::uint8_t { Off = 0, Prepare = 1, Resting = 2, Receive = 3, Learn = 5, Erase = 6 };

    // Which step of a key-byte read failed.
    enum class KeyReadStep { None, SelectChannel, CustomByte1, CustomByte2 };
    struct KeyBytesRead {
        KeyReadStep failedStep = KeyReadStep::None;
        DeviceResult result;  // the failed step's result and place
        PackedKeys packed;
    };

    explicit Transceiver(I2cLink& link) : link_(link) {}

    DeviceResult selectTransceiverRegister(std::uint8_t reg);
    DeviceResult writeTransceiverRegister(std::uint8_t reg, std::uint8_t value);
    DeviceResult readTransceiverRegister(std::uint8_t reg, std::uint8_t& value);

    // Stores channel number n (1..32) in element n - 1 for every occupied channel and counts it.
    DeviceResult readChannelBitmap(std::array<int, ChannelCount>& channels, int& count);
    // The same, for a read that decides a write (which channel a transmitter is learned into,
    // which channels' names a transfer keeps, the rows the list shows): the bus has no checksum,
    // so the bitmap counts only when two reads agree; three that all differ fail with
    // FailureCause::ReadsDisagree.
    DeviceResult readConfirmedChannelBitmap(std::array<int, ChannelCount>& channels, int& count);
    // Writes the mode register and, on success, waits 100 ms (1000 ms for mode 0).
    DeviceResult writeModeAndWait(std::uint8_t mode);
    // True while the module is known to be in the mode: writeModeAndWait() set it, and since then
    // no other write reached the mode register and no transaction with the module failed.
    bool isKnownInMode(std::uint8_t mode) const { return knownMode_ == mode; }
    // Nothing is known of the mode any more (a new connection: the module may have been powered).
    void forgetMode() { knownMode_.reset(); }
    // Selects the channel and writes both key bytes, the second also when the first failed. A
    // channel that cannot be selected fails with the step SelectChannel and leaves the key
    // registers alone; otherwise the first failed key byte's result is given.
    DeviceResult writeKeyBytes(int channelIndex, PackedKeys packed);
    // Selects the channel and reads both key bytes, waiting beforeReadMs before each read (0 when
    // the caller judges the read by its answers alone).
    KeyBytesRead readKeyBytes(int channelIndex, int beforeReadMs = Waits::BeforeRegisterReadMs);
    // The key bytes, read until two reads agree (at most three; three different fail with
    // FailureCause::ReadsDisagree), for a read that decides whether to write.
    DeviceResult readConfirmedKeyBytes(int channelIndex, PackedKeys& packed);
    // Mode 1, channel index, mode 5: the module then waits for a new transmitter.
    DeviceResult startLearning(int channelIndex);
    // The same, for a channel whose key bytes were set to `marker`, a pair no other learned
    // channel holds: the channel select has no read-back, and one inverted byte selects another
    // channel (31 - c) or none, so after mode 1 and the select both key bytes are read, and mode 5
    // follows only when they are the marker. A mismatch selects again, SelectAttempts times in
    // all; then it fails as the channel's select (ReadBackDiffers) and nothing is learned.
    DeviceResult startLearning(int channelIndex, PackedKeys marker);
    static constexpr int SelectAttempts = 3;
    // Reads a register until two reads agree, at most three times; three different values fail
    // with FailureCause::ReadsDisagree. For a value that is shown or acted on (the channel and key
    // of a received press).
    DeviceResult readConfirmedRegister(std::uint8_t reg, std::uint8_t& value);
    // The status register's outcome; one that ends a wait (learned, received, rejected) counts only
    // when a second read agrees, otherwise Waiting: 0x00 misread as 0xFF would report a learned
    // transmitter that was never there.
    DeviceResult readConfirmedOutcome(TransceiverOutcome& outcome);
    // Mode 1, channel index, mode 6, stopping at the first failed write.
    DeviceResult eraseChannel(int channelIndex);
    // The same, mode 6 only once the selected channel reads back the marker, as for learning.
    DeviceResult eraseChannel(int channelIndex, PackedKeys marker);
    // Erases all 32 channels, 10 ms apart; stops at the first write that fails.
    DeviceResult eraseAllChannels();

private:
    // Mode 1, then the channel selected until it reads back the marker, then the given mode.
    DeviceResult writeConfirmedChannelSequence(int channelIndex, PackedKeys marker, std::uint8_t mode);
    // Mode 1, channel index, then the given mode, stopping at the first failed write.
    DeviceResult writeChannelSequence(int channelIndex, std::uint8_t mode);
    // The channel index into its register; a failure is the channel's.
    DeviceResult selectChannel(int channelIndex);

    I2cLink& link_;
    std::optional<std::uint8_t> knownMode_;
};
