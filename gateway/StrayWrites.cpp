#include "gateway/StrayWrites.h"

#include "device/EepromMap.h"
#include "gateway/VerifiedWrite.h"

namespace {

// The two address bytes of an EEPROM write, each inverted on its own, as the chip sees them.
constexpr int HighAddressByteInverted = 0xFF00 & (EepromMap::Size - 1);
constexpr int LowAddressByteInverted = 0x00FF;

}  // namespace

std::vector<StrayWrites::Run> StrayWrites::misdirectedRuns(int address, int length) {
    std::vector<Run> runs;
    for (const int flip : {HighAddressByteInverted, LowAddressByteInverted}) {
        const int start = address ^ flip;
        const int page = start & ~(EepromMap::PageSize - 1);
        const int inPage = start - page;
        const int beforeWrap = std::min(length, EepromMap::PageSize - inPage);
        runs.push_back({start, beforeWrap, 0});
        if (beforeWrap < length) {
            runs.push_back({page, length - beforeWrap, beforeWrap});
        }
    }
    return runs;
}

std::vector<WriteStep> StrayWrites::eepromRepairs(const WriteStep& piece) {
    const int pieceEnd = piece.target + static_cast<int>(piece.bytes.size());
    std::vector<WriteStep> repairs;
    for (const Run& run : misdirectedRuns(piece.target, static_cast<int>(piece.bytes.size()))) {
        QByteArray held;
        if (!VerifiedWrite(s_).readEeprom(run.address, run.length, held).ok()) {
            continue;  // unreadable now: the place keeps what it holds, and the write was told as failed
        }
        // Each stretch of known bytes that now differ is put back as one step.
        WriteStep repair{WriteStep::Kind::EepromPiece, -1, {}};
        const auto flush = [&] {
            if (!repair.bytes.isEmpty()) {
                repairs.push_back(repair);
            }
            repair = {WriteStep::Kind::EepromPiece, -1, {}};
        };
        for (int i = 0; i < run.length; ++i) {
            const int at = run.address + i;
            const std::optional<char> known = s_.image().eepromByte(at);
            const bool ownPlace = at >= piece.target && at < pieceEnd;  // the write's own retry mends it
            if (ownPlace || !known || i >= held.size() || held[i] == *known) {
                flush();
                continue;
            }
            if (repair.bytes.isEmpty()) {
                repair.target = at;
            }
            repair.bytes.append(*known);
        }
        flush();
    }
    return repairs;
}

std::vector<WriteStep> StrayWrites::keyBytesRepairs(int channelIndex) {
    std::vector<WriteStep> repairs;
    for (const auto& [channel, known] : s_.image().knownKeyBytes()) {
        if (channel == channelIndex) {
            continue;
        }
        QByteArray held;
        const WriteStep place = VerifiedWrite::keyBytesStep(channel, {});
        if (VerifiedWrite(s_).readTarget(place, held).ok() && held != known) {
            repairs.push_back({WriteStep::Kind::KeyBytes, channel, known});
        }
    }
    return repairs;
}
