/*
 * Plays the EEPROM's side of a bus transaction: start opens the address phase, two written bytes
 * set pointer_, further ones wait in pageBuffer_ until stop, and reads go on from wherever
 * pointer_ was left.
 */
#include "sim/SimEeprom.h"

bool SimEeprom::start(bool read) {
    if (clock_.nowMs() < busyUntilMs_) {
        return false;  // still in the write cycle
    }
    writing_ = !read;
    addressBytesSeen = 0;
    // A start with no stop before it discards the waiting bytes, so they never reach memory_.
    pageBuffer_.clear();
    return true;
}

bool SimEeprom::writeByte(std::uint8_t byte) {
    if (addressBytesSeen == 0) {
        pointer_ = (byte << 8) & (Size - 1);  // the chip ignores the address bits above its size
        ++addressBytesSeen;
    } else if (addressBytesSeen == 1) {
        pointer_ |= byte;
        ++addressBytesSeen;
    } else {
        pageBuffer_.emplace_back(pointer_, byte);
        const int page = pointer_ & ~(PageSize - 1);
        // Only the low five bits advance: after 0x003F comes 0x0020, not 0x0040.
        pointer_ = page | ((pointer_ + 1) & (PageSize - 1));
    }
    return true;
}

std::uint8_t SimEeprom::readByte() {
    const std::uint8_t byte = memory_[static_cast<std::size_t>(pointer_)];
    pointer_ = (pointer_ + 1) % Size;
    return byte;
}

void SimEeprom::stop() {
    if (writing_ && !pageBuffer_.empty()) {
        for (const auto& [address, byte] : pageBuffer_) {
            memory_[static_cast<std::size_t>(address)] = byte;
        }
        busyUntilMs_ = clock_.nowMs() + writeCycleMs_;
    }
    pageBuffer_.clear();
    writing_ = false;
}
