#include "device/DaliBridge.h"

#include <algorithm>
#include <vector>

int keyKindOf(std::uint8_t valueByte, std::uint8_t addressByte) {
    // Value bytes 0 and 1: the two two-key modes with no scene.
    return ((addressByte & DaliCode::SelectorBit) != 0 && valueByte <= DaliCode::OnOffTwoKey) ? 1 : 0;
}

DeviceResult DaliBridge::selectBridgeBlock() {
    const std::uint8_t bus[] = {Address, BlockRegister};
    return link_.write(bus, {.step = DeviceStep::SelectBridgeBlock,
                             .target = BlockRegister,
                             .status = StatusRule::Flag7Then6,
                             .discard = Discard::Never});
}

DeviceResult DaliBridge::requestBlock() {
    const DeviceResult selected = selectBridgeBlock();
    return selected.ok() ? selected : selected.withCode(I2cResult::RequestShort);
}

// Both forms take the block from the answers after one read request: one report in the 64-byte
// form, six in the 8-byte form (6, 6, 6, 6, 6 and 2 bytes). A short answer or one with an error
// flag fails the whole read, so that a half-read block is never taken for the gateway's codes,
// and the answers still queued behind it are read away.
DeviceResult DaliBridge::readBridgeBlock(BridgeBlock& block) {
    if (link_.transferClassOf() == TransferClass::None) {
        return link_.notTransferred(Address, DeviceStep::ReadBridgeBlock, BlockRegister);
    }
    DeviceResult result = requestBlock();
    std::vector<std::uint8_t> bytes;
    if (result.ok()) {
        result = link_.read(Address, static_cast<int>(block.size()),
                            {.step = DeviceStep::ReadBridgeBlock,
                             .target = BlockRegister,
                             .status = StatusRule::AnyFlag,
                             .discard = Discard::Never},
                            bytes);
    }
    if (!result.ok()) {
        link_.discardPendingAnswers();
        return result;
    }
    std::copy_n(bytes.begin(), block.size(), block.begin());
    return result;
}

// The 64-byte form carries the 34 bus bytes in one report with the start and stop flags. Through an 8-byte
// interface the same transaction is split into a start report, middle reports and a stop report. In both
// forms each answer must be complete and free of the no-acknowledge flag.
DeviceResult DaliBridge::writeBridgeBlock(const BridgeBlock& block) {
    if (link_.getReportSize() == 0) {
        return link_.notTransferred(Address, DeviceStep::WriteBridgeBlock, BlockRegister);
    }
    std::vector<std::uint8_t> busBytes{Address, BlockRegister};
    busBytes.insert(busBytes.end(), block.begin(), block.end());
    return link_.write(
        busBytes,
        {.step = DeviceStep::WriteBridgeBlock, .target = BlockRegister, .status = StatusRule::Flag7});
}
