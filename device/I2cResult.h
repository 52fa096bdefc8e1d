#pragma once

// Result codes of the I2C transactions; 1 is success, anything else a failure.
namespace I2cResult {
constexpr int Success = 1;
constexpr int AnswerShort = -1;       // the answer report was not read back in full
constexpr int RequestShort = -2;      // the request report was not written in full
constexpr int UnexpectedCount = -3;   // the answer's status byte is not the expected count
constexpr int ErrorFlag7 = -4;        // bit 7 of the answer's status byte (no acknowledge)
constexpr int ErrorFlag6 = -5;        // bit 6 of the answer's status byte (arbitration lost)
constexpr int WideWriteFailed = 128;  // the 64-byte EEPROM write answered 0x80
constexpr int ReadBackDiffers = -6;   // written, but reading it back gave other bytes
constexpr int NotTransferred = 0;     // the interface belongs to no transfer class: nothing was sent
// The program did not start the writes (names too long for their block, no journal); the user
// was told why, and nothing was sent.
constexpr int NotStarted = -7;

// The 8-bit form the bus probe gives.
constexpr unsigned char toProbeByte(int code) {
    return static_cast<unsigned char>(code);
}
}  // namespace I2cResult
