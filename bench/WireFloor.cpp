#include "bench/WireFloor.h"

#include <algorithm>

namespace {

// An EEPROM write: the chip's address and the two address bytes before the data.
constexpr int EepromHeaderBytes = 3;
// A register write: the device's address, the register and its value.
constexpr int RegisterWriteBytes = 3;
// The register chosen for a read: the device's address and the register.
constexpr int RegisterSelectBytes = 2;
// Erasing a channel: mode 1, the channel index, mode 6.
constexpr int EraseRegisterWrites = 3;
constexpr int BridgeBytes = static_cast<int>(BridgeBlockSize);

}  // namespace

int WireFloor::readReports(int bytes) const {
    int reports = 0;
    for (int done = 0; done < bytes; done += MaxReadBytes) {
        reports += 1 + reportsFor(std::min(MaxReadBytes, bytes - done));
    }
    return reports;
}

void WireFloor::addChanges(const GatewayState& before, const GatewayState& after) {
    addEepromChanges(before, after);
    bool erased = false;
    for (std::size_t c = 0; c < before.channels.size(); ++c) {
        const TransceiverChannel& was = before.channels[c];
        const TransceiverChannel& is = after.channels[c];
        if (was.learned && !is.learned) {
            reports_ += EraseRegisterWrites * writeReports(RegisterWriteBytes);
            erased = true;
            continue;
        }
        const int changed = (was.customByte1 != is.customByte1) + (was.customByte2 != is.customByte2);
        if (is.learned && changed > 0) {
            reports_ += writeReports(RegisterWriteBytes) * (1 + changed);  // the channel, then the bytes
            verifyReports_ += writeReports(RegisterWriteBytes) + changed * registerReadReports();
        }
    }
    if (erased) {
        verifyReports_ += Transceiver::OccupancyRegisters * registerReadReports();
    }
    if (before.bridgeBlock != after.bridgeBlock) {
        reports_ += writeReports(RegisterSelectBytes + BridgeBytes);
        verifyReports_ += writeReports(RegisterSelectBytes) + readReports(BridgeBytes);
    }
}

// Each page with a changed byte is one write, from its first to its last changed byte; pages
// that follow each other form one range, read back at once.
void WireFloor::addEepromChanges(const GatewayState& before, const GatewayState& after) {
    int writes = 0;
    int rangeStart = -1;
    int rangeEnd = -1;
    const auto closeRange = [&] {
        if (rangeStart >= 0) {
            verifyReports_ += writeReports(EepromHeaderBytes) + readReports(rangeEnd - rangeStart);
            verifyUncoveredMs_ += uncoveredCycleMs();  // the last write's cycle, before its read
        }
    };
    for (int page = 0; page < EepromMap::Size; page += EepromMap::PageSize) {
        int first = -1;
        int last = -1;
        for (int a = page; a < page + EepromMap::PageSize; ++a) {
            if (before.eeprom[static_cast<std::size_t>(a)] != after.eeprom[static_cast<std::size_t>(a)]) {
                first = first < 0 ? a : first;
                last = a;
            }
        }
        if (first < 0) {
            continue;
        }
        reports_ += writeReports(EepromHeaderBytes + last - first + 1);
        ++writes;
        if (rangeEnd < page) {  // not the page right after the range
            closeRange();
            rangeStart = first;
        }
        rangeEnd = last + 1;
    }
    closeRange();
    uncoveredMs_ += static_cast<std::int64_t>(std::max(0, writes - 1)) * uncoveredCycleMs();
}

void WireFloor::addModeChange() {
    reports_ += writeReports(RegisterWriteBytes);
    waitsMs_ += ModeChangeWaitMs;
}

void WireFloor::addEepromRead(int length) {
    reports_ += writeReports(EepromHeaderBytes) + readReports(length);
}

void WireFloor::addConnectReads(const GatewayState& state, int channelNamesLength, int functionNamesLength) {
    constexpr int Devices = 3;        // the bridge, the EEPROM, the transceiver
    constexpr int EnableReports = 1;  // the I2C function switched on
    reports_ += EnableReports + Devices * readReports(1);
    reports_ += Transceiver::OccupancyRegisters * registerReadReports();
    for (const TransceiverChannel& channel : state.channels) {
        if (channel.learned) {
            reports_ += writeReports(RegisterWriteBytes) + 2 * registerReadReports();
        }
    }
    addEepromRead(channelNamesLength);
    addEepromRead(functionNamesLength);
    reports_ += writeReports(RegisterSelectBytes) + readReports(BridgeBytes);
}
