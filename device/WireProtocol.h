#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The bytes on the wire, named once: the IO-Warrior's products and special-mode reports, the
// flags and counts a report carries, and the bus addresses of the gateway's three devices. The
// device classes, the simulated gateway and the hardware check all take them from here; the
// transceiver's registers and modes are its own table (device/Transceiver.h).
namespace Wire {

// Products and the size of their reports.
constexpr std::uint16_t IoWarrior40 = 0x1500;
constexpr std::uint16_t IoWarrior24 = 0x1501;
constexpr std::uint16_t IoWarrior56 = 0x1503;
constexpr std::uint16_t IoWarrior24Pv = 0x158A;  // an IO-Warrior24 that takes no enable report
// The product's name as lists and files show it; empty for a product the program does not know.
constexpr std::string_view productName(std::uint16_t productId) {
    switch (productId) {
        case IoWarrior40:
            return "IO-Warrior40";
        case IoWarrior24:
        case IoWarrior24Pv:
            return "IO-Warrior24";
        case IoWarrior56:
            return "IO-Warrior56";
        default:
            return {};
    }
}
constexpr int EightByteReport = 8;
constexpr int WideReport = 64;

// Byte 0 of every report: its id.
constexpr std::uint8_t EnableReport = 0x01;
constexpr std::uint8_t WriteReport = 0x02;
constexpr std::uint8_t ReadReport = 0x03;
// Byte 1 of the enable report.
constexpr std::uint8_t I2cOn = 1;
constexpr std::uint8_t I2cOff = 0;

// Where a report keeps what: the id, then the flags-and-count (request) or status (answer), then
// the bus bytes of a write request or the data of a read answer.
constexpr std::size_t IdByte = 0;
constexpr std::size_t StatusByte = 1;
constexpr std::size_t FirstBusByte = 2;
// Byte 2 of a 64-byte write answer: not 0 while the interface has not settled the write yet.
constexpr std::size_t SettledByte = 2;

// Bus bytes one report carries after its first two bytes, and the mask of the count in byte 1.
constexpr int EightByteCapacity = 6;
constexpr int WideCapacity = 62;
constexpr std::uint8_t EightByteCountMask = 0x07;
constexpr std::uint8_t WideCountMask = 0x3F;
// The most bytes one read request asks for.
constexpr int MaxReadCount = 255;

// Byte 1 of a write request: the first report of a transaction carries the start flag, the last
// the stop flag, one that is both carries both; the count of its bus bytes is added.
constexpr std::uint8_t StartFlag = 0x80;
constexpr std::uint8_t StopFlag = 0x40;
// Byte 1 of an answer: bit 7 when a byte was not acknowledged, bit 6 when the bus was lost.
constexpr std::uint8_t Flag7 = 0x80;
constexpr std::uint8_t Flag6 = 0x40;

// Bus addresses of the gateway's devices in write form; the read form has the read bit set.
constexpr std::uint8_t ReadBit = 0x01;
constexpr std::uint8_t BridgeAddress = 0x40;
constexpr std::uint8_t EepromAddress = 0xA0;
constexpr std::uint8_t TransceiverAddress = 0xC4;

constexpr std::uint8_t readForm(std::uint8_t address) {
    return static_cast<std::uint8_t>(address | ReadBit);
}
constexpr std::uint8_t writeForm(std::uint8_t address) {
    return static_cast<std::uint8_t>(address & ~ReadBit);
}

}  // namespace Wire
