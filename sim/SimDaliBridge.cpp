#include "sim/SimDaliBridge.h"

namespace {
// The registers in front of the block are status registers of the bridge; they read as zero.
constexpr int RegisterCount = SimDaliBridge::BlockRegister + static_cast<int>(BridgeBlockSize);
// The register pointer is one byte: it runs round after 255.
constexpr int PointerRange = 256;
}  // namespace

bool SimDaliBridge::start(bool read) {
    if (!read) {
        pointerSet_ = false;
    }
    return true;
}

bool SimDaliBridge::writeByte(std::uint8_t byte) {
    if (!pointerSet_) {
        pointer_ = byte;
        pointerSet_ = true;
        return true;
    }
    const int offset = pointer_ - BlockRegister;
    if (offset >= 0 && offset < static_cast<int>(BridgeBlockSize)) {
        block_[static_cast<std::size_t>(offset)] = byte;
    }
    pointer_ = (pointer_ + 1) % PointerRange;
    return true;
}

std::uint8_t SimDaliBridge::readByte() {
    const int offset = pointer_ - BlockRegister;
    const std::uint8_t byte =
        (pointer_ < RegisterCount && offset >= 0) ? block_[static_cast<std::size_t>(offset)] : 0;
    pointer_ = (pointer_ + 1) % PointerRange;
    return byte;
}
