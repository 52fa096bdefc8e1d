#pragma once

#include <cstdint>

// The outcome of an I2C transaction and of the operations built from it. The values are the
// protocol's result codes: 1 success, the negative failures, 128 the 64-byte EEPROM write's
// refusal; the bus probe gives them as 8-bit values (255, 254, 252, 251).
enum class [[nodiscard]] I2cResult : int{
    Success = 1,
    NotTransferred = 0,    // nothing was transferred: an interface of no transfer class, an empty range
    AnswerShort = -1,      // the answer report was not read back in full
    RequestShort = -2,     // the request report was not written in full
    UnexpectedCount = -3,  // the answer's status byte is not the expected count
    ErrorFlag7 = -4,       // bit 7 of the answer's status byte (no acknowledge)
    ErrorFlag6 = -5,       // bit 6 of the answer's status byte (arbitration lost)
    ReadBackDiffers = -6,  // written, but reading it back gave other bytes
    // The program did not start the writes (names too long for their block, no journal); the
    // user was told why, and nothing was sent.
    NotStarted = -7,
    WideWriteFailed = 128,  // the 64-byte EEPROM write answered 0x80
};

// The result in words, for developers and the hardware check: "answer short".
const char* wordsFor(I2cResult result);

// The protocol's value of a result, as files, logs and peers know it.
constexpr int codeOf(I2cResult result) {
    return static_cast<int>(result);
}

// The 8-bit form the bus probe gives.
constexpr std::uint8_t toProbeByte(I2cResult result) {
    return static_cast<std::uint8_t>(static_cast<int>(result));
}
