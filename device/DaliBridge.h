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

// The DALI bridge at 0x40, holding the eight function codes in the block at register 8.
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
