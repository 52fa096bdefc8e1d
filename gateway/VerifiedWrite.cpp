/*
 * Writes to the EEPROM, the transceiver's channels and the bridge, and reads the result back
 * before reporting success. The session's image follows along: a target is forgotten before it is
 * written, and for pieces, key bytes and the bridge block it is taken in again once the read
 * matches. Long EEPROM texts are cut into steps and written as a run, with one joint read where
 * that costs less. Data that reads back wrong is written again, and places it may have reached by
 * mistake are repaired through the same write methods. Hits and misses of the fast timing are
 * reported to the session, which decides the timing of later writes.
 */
#include "gateway/VerifiedWrite.h"

#include <algorithm>

#include "gateway/StrayWrites.h"

namespace {

// Characters above 255 are stored as a reduced byte: the comparison is made on the bytes.
ByteText storedForm(const QString& piece) {
    ByteText bytes;
    for (QChar character : piece) {
        bytes.push_back(characterToByte(character.unicode()));
    }
    return bytes;
}

// Expects characters that already fit a byte, as storedForm gives them; the cast would cut off
// anything higher.
QByteArray bytesOf(const ByteText& text) {
    QByteArray bytes;
    for (char16_t byte : text) {
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

}  // namespace

DeviceResult VerifiedWrite::eepromPiece(int address, const QString& piece) {
    // Until read back, the piece's bytes on the gateway are not known.
    const WriteStep step{WriteStep::Kind::EepromPiece, address, bytesOf(storedForm(piece))};
    // Forgetting comes before the first attempt, so that every failing return leaves the bytes
    // marked as unknown instead of showing the old or the intended ones.
    s_.image().forget(step);
    DeviceResult result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Asked anew for each attempt and before the write, because a miss reported below can
        // change the timing; the hit or miss must count for the timing this attempt really used.
        const bool fast = s_.usesFastTiming();
        result = s_.writeEepromPiece(address, piece, nullptr);
        if (result == I2cResult::NotTransferred) {
            return result;  // an interface of neither transfer class: nothing to repeat
        }
        ByteText stored;
        if (result.ok()) {
            result = readBack(address, static_cast<int>(piece.size()), stored);
        }
        if (result.ok() && stored == storedForm(piece)) {
            if (fast) {
                s_.fastTimingHeld();
            }
            s_.image().take(step);
            return result;
        }
        // Only a read that worked and differs points to a piece that landed elsewhere. When the
        // write or the read itself failed, its own result is kept and no other place is searched.
        if (result.ok()) {
            result = {I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers, Eeprom::Address,
                      DeviceStep::ReadBack, address};
            undoStrayCopies(StrayWrites(s_).eepromRepairs(step));
        }
        if (fast) {
            s_.fastTimingMissed(result);  // twice in a row: written again with the fixed waits
        }
    }
    return result;
}

DeviceResult VerifiedWrite::eepromText(int address, const QString& text, Progress* progress, int pauseMs) {
    const std::vector<WriteStep> pieces = eepromSteps(address, text);
    return eepromRun(pieces, pauseMs, [progress](std::size_t) {
        if (progress) {
            progress->step();
        }
    });
}

// Writes a run of pieces in one of two ways. Without a joint read, each piece goes through
// eepromPiece and is verified at once. With one, the pieces are written first and compared
// afterwards from a single read, which needs them in ascending order and without gaps, as runEnd
// and eepromSteps deliver them.
DeviceResult VerifiedWrite::eepromRun(std::span<const WriteStep> pieces, int pauseMs,
                                      const std::function<void(std::size_t)>& written) {
    const bool together = readsBackTogether(pieces);
    // Marks the pieces that need no part in the joint read. Without a joint read they are all
    // marked from the start, which sends each one to eepromPiece in the loop below.
    std::vector<bool> readBackAlready(pieces.size(), !together);
    DeviceResult result = I2cResult::NotTransferred;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // The caller's pause applies only to the fixed timing and is checked per piece, since a
        // miss during the run can switch the timing.
        if (pauseMs > 0 && !s_.usesFastTiming()) {
            link_.clock().sleepMs(pauseMs);
        }
        const WriteStep& piece = pieces[i];
        if (readBackAlready[i]) {
            result = eepromPiece(piece.target, QString::fromLatin1(piece.bytes));
        } else {
            s_.image().forget(piece);  // until read back, its bytes on the gateway are not known
            const bool fast = s_.usesFastTiming();
            result = s_.writeEepromPiece(piece.target, QString::fromLatin1(piece.bytes), nullptr);
            if (result == I2cResult::NotTransferred) {
                return result;  // an interface of neither transfer class
            }
            if (!result.ok()) {
                if (fast) {
                    s_.fastTimingMissed(result);
                }
                // eepromPiece verifies on its own, so the joint comparison has to skip this piece.
                readBackAlready[i] = true;
                result = eepromPiece(piece.target, QString::fromLatin1(piece.bytes));  // with its retries
            }
        }
        if (!result.ok()) {
            return result;
        }
        // Counts pieces written. In a joint run this comes before the comparison, so a piece
        // already counted can still fail in mend.
        written(i + 1);
    }
    // A run of fewer than two pieces leaves here, so front() and back() below are not reached with
    // an empty span.
    if (!together) {
        return result;
    }
    // One read of the whole range; each piece is compared on its own.
    const int start = pieces.front().target;
    // The length runs from the first piece's start to the last one's end. Two pieces of 16 bytes
    // at 0x100 and 0x110 give 0x110 + 16 - 0x100 = 32, and the second is compared with the 16
    // bytes from offset 16.
    const int length = pieces.back().target + static_cast<int>(pieces.back().bytes.size()) - start;
    ByteText stored;
    const DeviceResult read = readBack(start, length, stored);
    const QByteArray held = bytesOf(stored);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const WriteStep& piece = pieces[i];
        if (readBackAlready[i]) {
            continue;
        }
        if (read.ok() && held.mid(piece.target - start, piece.bytes.size()) == piece.bytes) {
            s_.image().take(piece);
            continue;
        }
        // A failed joint read brings every piece not yet verified here, where each gets a read of
        // its own before anything is written again.
        result = mend(piece);
        if (!result.ok()) {
            return result;
        }
    }
    return I2cResult::Success;
}

// Deals with a piece that the joint read did not confirm. It is read alone first, so a disturbance
// that hit only the long read costs no second write.
DeviceResult VerifiedWrite::mend(const WriteStep& piece) {
    ByteText stored;
    const DeviceResult read = readBack(piece.target, static_cast<int>(piece.bytes.size()), stored);
    if (read.ok() && bytesOf(stored) == piece.bytes) {
        s_.image().take(piece);
        return read;
    }
    if (read.ok()) {
        // Stray copies are looked for before the rewrite: eepromPiece searches only after a
        // mismatch of its own, so a rewrite that succeeds at once would leave them in place.
        undoStrayCopies(StrayWrites(s_).eepromRepairs(piece));
    }
    // The joint write reported neither a hit nor a miss for this piece, so the miss is told here,
    // with the read's own failure or as a difference.
    if (s_.usesFastTiming()) {
        s_.fastTimingMissed(read.ok()
                                ? DeviceResult{I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers,
                                               Eeprom::Address, DeviceStep::ReadBack, piece.target}
                                : read);
    }
    return eepromPiece(piece.target, QString::fromLatin1(piece.bytes));
}

// Compares the reports needed for one joint read with those for separate reads; a tie goes to
// separate reads. Suppose an address set takes 1 report, each of two pieces 2 and the whole range
// 3: joint costs 1 + 3 = 4. With an address set per piece, separate reads cost 6 and the joint
// read wins; without it they cost 4, and the pieces are read singly.
bool VerifiedWrite::readsBackTogether(std::span<const WriteStep> pieces) {
    if (pieces.size() < 2) {
        return false;
    }
    Eeprom& eeprom = link_.eeprom();
    // After the fast timing's own ask the pointer stands at the piece; else each read sets it
    // (and, when the ask is left to the next access, that set is the ask).
    const int addressSet = s_.usesFastTiming() && !eeprom.asksWithNextAccess() ? 0 : AddressSetReports;
    int alone = 0;
    for (const WriteStep& piece : pieces) {
        alone += addressSet + eeprom.readReports(static_cast<int>(piece.bytes.size()));
    }
    const int length =
        pieces.back().target + static_cast<int>(pieces.back().bytes.size()) - pieces.front().target;
    return AddressSetReports + eeprom.readReports(length) < alone;
}

// Gives the index one past the run that begins at first, which must be a valid index. A run ends
// at another kind of step, at a gap or at a new EEPROM block. With 16-byte pieces at 0x100, 0x110
// and 0x130 in one block, a run from index 0 ends at 2, because 0x110 + 16 is 0x120.
std::size_t VerifiedWrite::runEnd(const std::vector<WriteStep>& steps, std::size_t first) {
    std::size_t end = first + 1;
    while (end < steps.size() && steps[end].kind == WriteStep::Kind::EepromPiece &&
           steps[end].target == steps[end - 1].target + steps[end - 1].bytes.size() &&
           EepromMap::blockFor(steps[end].target).start == EepromMap::blockFor(steps[first].target).start) {
        ++end;
    }
    return end;
}

DeviceResult VerifiedWrite::readBack(int address, int length, ByteText& bytes) {
    if (!s_.usesFastTiming()) {
        link_.clock().sleepMs(Waits::BeforeReadBackMs);  // the fast timing waited for the write cycle already
    }
    // After the fast timing's ask for the acknowledge the pointer stands at the piece already;
    // an ask left to this read is its address set.
    const DeviceResult read = link_.eeprom().readFrom(address, length, bytes);
    // A failure while setting the address keeps its own step; other failures are relabelled as
    // read-back, so the details tell a failed check from an ordinary read.
    return read.ok() || read.step == DeviceStep::SetAddress ? read
                                                            : read.asStep(DeviceStep::ReadBack, read.target);
}

DeviceResult VerifiedWrite::keyBytes(int channelIndex, PackedKeys packed) {
    const WriteStep step = keyBytesStep(channelIndex, packed);
    // Must be fetched before forget: the old bytes are needed below to tell a write that never
    // reached this channel from one garbled in it.
    const std::optional<QByteArray> before = s_.image().held(step);
    s_.image().forget(step);
    DeviceResult result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const bool fast = s_.usesFastTiming();
        result = link_.transceiver().writeKeyBytes(channelIndex, packed);
        // A channel that cannot be selected is logged at each attempt, and the attempts still go
        // on.
        if (result.step == DeviceStep::SelectChannel) {
            messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Channel nicht einstellbar"),
                                 result);
        }
        if (result.ok()) {
            // The fast timing reads at once: a module not ready answers wrongly or not at all,
            // and the pair is written again.
            const Transceiver::KeyBytesRead read =
                link_.transceiver().readKeyBytes(channelIndex, fast ? 0 : Waits::BeforeRegisterReadMs);
            if (read.failedStep == Transceiver::KeyReadStep::None && read.packed == packed) {
                if (fast) {
                    s_.fastTimingHeld();
                }
                s_.image().take(step);
                return I2cResult::Success;
            }
            // A read that worked but differs becomes ReadBackDiffers; a read that failed keeps its
            // cause and place but takes the code AnswerShort.
            result = read.failedStep == Transceiver::KeyReadStep::None
                         ? DeviceResult{I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers,
                                        Transceiver::Address, DeviceStep::ReadBack, channelIndex}
                         : read.result.withCode(I2cResult::AnswerShort);
            // A write sent to another channel left this one as it was; other bytes are a write
            // garbled here, or the fast timing's early read, and need no look elsewhere.
            if (read.failedStep == Transceiver::KeyReadStep::None &&
                (!before || keyBytesStep(channelIndex, read.packed).bytes == *before)) {
                undoStrayCopies(StrayWrites(s_).keyBytesRepairs(channelIndex));
            }
        }
        if (fast) {
            s_.fastTimingMissed(result);  // twice in a row: the pairs after this get their waits again
        }
    }
    return result;
}

// Each attempt writes the whole block, yet only the first BridgeCodeBytes must match. The rest may
// come back different, which is why the image takes the block that was read and not the one that
// was sent.
DeviceResult VerifiedWrite::bridgeBlock(const BridgeBlock& block) {
    s_.image().forgetBridgeBlock();
    DeviceResult result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        result = link_.bridge().writeBridgeBlock(block);
        if (result == I2cResult::NotTransferred) {
            return result;
        }
        if (!result.ok()) {
            continue;
        }
        BridgeBlock stored{};
        result = link_.bridge().readBridgeBlock(stored);
        if (result.ok() && std::equal(block.begin(), block.begin() + BridgeCodeBytes, stored.begin())) {
            s_.image().take(bridgeStep(stored));  // the block as the bridge keeps it
            return result;
        }
        if (result.ok()) {
            result = {I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers, DaliBridge::Address,
                      DeviceStep::ReadBack, DaliBridge::BlockRegister};
        }
    }
    return result;
}

// Every erase command must be taken and the module must report no channel left.
DeviceResult VerifiedWrite::eraseChannels() {
    const WriteStep erase = eraseStep();
    // Unlike the writes above, the erase is tried once, and a success does not put the step back
    // into the image.
    s_.image().forget(erase);
    DeviceResult result = link_.transceiver().eraseAllChannels();
    QByteArray left;
    if (result.ok()) {
        result = readTarget(erase, left);
    }
    // The erase step's bytes are the occupancy of an empty module, so any channel still learned
    // makes the two differ.
    if (result.ok() && left != erase.bytes) {
        result = {I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers, Transceiver::Address,
                  DeviceStep::ReadBack, Transceiver::OccupancyRegister};  // channels still learned
    }
    return result;
}

// Puts misdirected bytes back with the ordinary verified writes and logs each outcome. The result
// goes to the log only; the write that caused the search is judged by its own read-back.
void VerifiedWrite::undoStrayCopies(const std::vector<WriteStep>& repairs) {
    if (repairing_) {
        return;  // a repair that does not read back is not chased further
    }
    // step() can come back here through eepromPiece or keyBytes on this same object. The flag
    // stops that recursion and must be cleared after the loop, or later writes would get no
    // repairs.
    repairing_ = true;
    for (const WriteStep& repair : repairs) {
        // Channels are shown counted from 1 and addresses as four hex digits: target 4 reads Kanal
        // 5, target 300 reads EEPROM 0x012c.
        const QString place = repair.kind == WriteStep::Kind::KeyBytes
                                  ? QStringLiteral("Kanal %1").arg(repair.target + 1)
                                  : QStringLiteral("EEPROM 0x%1").arg(repair.target, 4, 16, QLatin1Char('0'));
        if (const DeviceResult restored = step(repair); restored.ok()) {
            messages_.log(QStringLiteral("Hinweis"),
                          QStringLiteral("Fehlgeleitete Schreibdaten zurückgesetzt: ") + place);
        } else {
            messages_.logFailure(QStringLiteral("Fehler"),
                                 QStringLiteral("Fehlgeleitete Schreibdaten nicht zurücksetzbar: ") + place,
                                 restored);
        }
    }
    repairing_ = false;
}

// Sends a stored step to the write method for its kind. Key bytes need at least two bytes, in the
// order keyBytesStep puts them.
DeviceResult VerifiedWrite::step(const WriteStep& step) {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            return eepromPiece(step.target, QString::fromLatin1(step.bytes));
        case WriteStep::Kind::KeyBytes:
            return keyBytes(step.target, {static_cast<std::uint8_t>(step.bytes.at(0)),
                                          static_cast<std::uint8_t>(step.bytes.at(1))});
        case WriteStep::Kind::BridgeBlock: {
            // A shorter step leaves the end of the block at zero, and a longer one is cut at
            // BridgeBlockSize.
            BridgeBlock block{};
            std::copy_n(step.bytes.begin(), std::min<qsizetype>(step.bytes.size(), BridgeBlockSize),
                        block.begin());
            return bridgeBlock(block);
        }
        case WriteStep::Kind::EraseChannels:
            return eraseChannels();
    }
    return I2cResult::NotTransferred;
}

// Reads what a step's target holds now, in the same byte form as the step, so the two can be
// compared directly. For EEPROM the step's bytes set the length; the other kinds ignore them, so a
// step with placeholder bytes will do. Check the result before using held: a failed key read
// leaves it unchanged, while the other kinds overwrite it even then.
DeviceResult VerifiedWrite::readTarget(const WriteStep& step, QByteArray& held) {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            return readEeprom(step.target, static_cast<int>(step.bytes.size()), held);
        case WriteStep::Kind::KeyBytes: {
            const Transceiver::KeyBytesRead read = link_.transceiver().readKeyBytes(step.target);
            if (read.failedStep != Transceiver::KeyReadStep::None) {
                return read.result.withCode(I2cResult::AnswerShort);
            }
            held = keyBytesStep(step.target, read.packed).bytes;
            return I2cResult::Success;
        }
        case WriteStep::Kind::BridgeBlock: {
            BridgeBlock block{};
            const DeviceResult result = link_.bridge().readBridgeBlock(block);
            held = bridgeStep(block).bytes;
            return result;
        }
        case WriteStep::Kind::EraseChannels: {
            std::array<int, Transceiver::ChannelCount> occupied{};
            int count = 0;
            const DeviceResult result = link_.transceiver().readChannelBitmap(occupied, count);
            std::uint32_t bits = 0;
            for (std::size_t i = 0; i < occupied.size(); ++i) {
                // Channel index i becomes bit i: with channels 0 and 4 occupied, the bits are 1 +
                // 16 = 17.
                bits |= occupied[i] != 0 ? 1u << i : 0u;
            }
            held = occupancyBytes(bits);
            return result;
        }
    }
    return I2cResult::NotTransferred;
}

DeviceResult VerifiedWrite::readEeprom(int address, int length, QByteArray& held) {
    ByteText bytes;
    const DeviceResult result = readBack(address, length, bytes);
    held = bytesOf(bytes);
    return result;
}

// Cuts the text into pieces of PieceSize, the last one possibly shorter; an empty text gives no
// steps. The bytes are in stored form already, so they compare directly with what is read back.
std::vector<WriteStep> VerifiedWrite::eepromSteps(int address, const QString& text) {
    std::vector<WriteStep> steps;
    for (qsizetype offset = 0; offset < text.size(); offset += PieceSize, address += PieceSize) {
        steps.push_back(
            {WriteStep::Kind::EepromPiece, address, bytesOf(storedForm(text.mid(offset, PieceSize)))});
    }
    return steps;
}

WriteStep VerifiedWrite::keyBytesStep(int channelIndex, PackedKeys packed) {
    QByteArray bytes;
    bytes.append(static_cast<char>(packed.ab));
    bytes.append(static_cast<char>(packed.cd));
    return {WriteStep::Kind::KeyBytes, channelIndex, bytes};
}

// Its bytes state the expected outcome, no channel occupied, and not data to be sent.
WriteStep VerifiedWrite::eraseStep() {
    return {WriteStep::Kind::EraseChannels, 0, occupancyBytes(0)};
}

WriteStep VerifiedWrite::bridgeStep(const BridgeBlock& block) {
    return {WriteStep::Kind::BridgeBlock, 0,
            QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()))};
}
