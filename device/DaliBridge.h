#pragma once

#include <array>
#include <cstdint>

#include "device/I2cLink.h"

// The bridge block: value bytes of functions 1..8, address bytes of functions 1..8, 16 zero bytes.
constexpr std::size_t BridgeBlockSize = 32;
using BridgeBlock = std::array<std::uint8_t, BridgeBlockSize>;
// The eight functions' value bytes come first, their address bytes next: the block's code bytes.
constexpr std::size_t BridgeFunctions = 8;
constexpr std::size_t BridgeCodeBytes = 2 * BridgeFunctions;

// The two code bytes of a function as the bridge takes them, named once. The address byte: bit 0
// the selector bit (set for a DALI function, clear for a fixed dimming value), above it a short
// address 0..63, or with the group flag a group 0..15; all devices is 0xFE plus the selector
// bit. The value byte of a DALI function: the mode in bits 0..2, a scene in bits 4..7; of a
// fixed dimming value: the level, always even.
namespace DaliCode {

constexpr std::uint8_t SelectorBit = 0x01;
constexpr std::uint8_t GroupFlag = 0x80;
constexpr std::uint8_t AllDevices = 0xFE;
constexpr int NumberShift = 1;
constexpr int ShortAddressMask = 0x3F;
constexpr int GroupMask = 0x0F;

constexpr int ModeMask = 0x07;
constexpr int SceneShift = 4;
constexpr int LevelMask = 0xFE;

// The modes, in the order of the editor's mode list; mode 7 has no name.
constexpr int DimTwoKey = 0;
constexpr int OnOffTwoKey = 1;
constexpr int DimOneKey = 2;
constexpr int OnOffOneKey = 3;
constexpr int GoToScene = 4;
constexpr int ScenesUpTo = 5;
constexpr int Deadman = 6;
constexpr int ModeCount = 7;

// The codes an entry holds while it is not assigned.
constexpr std::uint8_t UnassignedValue = 0x03;
constexpr std::uint8_t UnassignedAddress = 0x7E;

constexpr std::uint8_t valueByte(int mode, int scene = 0) {
    return static_cast<std::uint8_t>(mode | (scene << SceneShift));
}

}  // namespace DaliCode

// 1 (two-key) for a DALI function (selector bit 0 of the address byte set) in mode 0 or 1, with
// no scene; 0 (one-key) otherwise, so every fixed dimming value is one-key.
int keyKindOf(std::uint8_t valueByte, std::uint8_t addressByte);

// Sets the value byte, address byte and key kind of the eight entries from the block; names
// and any other field of the entries are left alone.
template <class FunctionTable>
void parseBridgeBlock(const BridgeBlock& block, FunctionTable& table) {
    for (std::size_t i = 0; i < BridgeFunctions; ++i) {
        table[i].valueByte = block[i];
        table[i].addressByte = block[BridgeFunctions + i];
        table[i].keyKind = keyKindOf(block[i], block[BridgeFunctions + i]);
    }
}

// The block that carries the code bytes of the eight entries.
template <class FunctionTable>
BridgeBlock buildBridgeBlock(const FunctionTable& table) {
    BridgeBlock block{};
    for (std::size_t i = 0; i < BridgeFunctions; ++i) {
        block[i] = table[i].valueByte;
        block[BridgeFunctions + i] = table[i].addressByte;
    }
    return block;
}

// The DALI bridge (Wire::BridgeAddress), holding the eight function codes in the block at register 8.
class DaliBridge {
public:
    static constexpr std::uint8_t Address = Wire::BridgeAddress;
    static constexpr std::uint8_t BlockRegister = 0x08;

    explicit DaliBridge(I2cLink& link) : link_(link) {}

    DeviceResult selectBridgeBlock();
    // Reads the block in the form of the interface's transfer class; the block is changed only
    // on success. NotTransferred for an interface of no transfer class.
    DeviceResult readBridgeBlock(BridgeBlock& block);
    // Writes the block as one I2C write, split into reports as the interface needs.
    DeviceResult writeBridgeBlock(const BridgeBlock& block);

private:
    // The block selected, then the read request: a failure of either is a short request.
    DeviceResult requestBlock();

    I2cLink& link_;
};
