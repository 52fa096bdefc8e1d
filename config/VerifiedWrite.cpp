/*
 * Writes EEPROM text, channel key bytes and bridge blocks so that success means the compared bytes
 * came back from the device unchanged. Each successful write is followed by a read through the
 * same session, and a round that differs is repeated, up to Attempts rounds in all. Long texts are
 * cut into pieces, each verified before the next is sent.
 */
#include "config/VerifiedWrite.h"

#include <algorithm>

#include "device/I2cResult.h"

namespace {

// Characters above 255 are stored as a reduced byte: the comparison is made on the bytes.
ByteText storedForm(const QString& piece) {
    ByteText bytes;
    for (QChar character : piece) {
        bytes.push_back(CharacterToByte(character.unicode()));
    }
    return bytes;
}

}  // namespace

int VerifiedWrite::eepromPiece(int address, const QString& piece, TransferProgress* progress) {
    int result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        result = s_.writeEepromPiece(address, piece, progress);
        if (result == I2cResult::NotTransferred) {
            return result;  // an interface of neither transfer class: nothing to repeat
        }
        // A failed write uses up an attempt and skips the read-back; if it was the last one, its
        // code is what the caller gets.
        if (result != I2cResult::Success) {
            continue;
        }
        ByteText stored;
        result = readBack(address, static_cast<int>(piece.size()), stored);
        if (result == I2cResult::Success && stored == storedForm(piece)) {
            return result;
        }
        if (result == I2cResult::Success) {
            result = I2cResult::ReadBackDiffers;
        }
    }
    return result;
}

// Address and offset advance together: 70 characters from address 0 go as 32 at 0, 32 at 32 and 6
// at 64. The first piece that fails ends the loop, and the pieces before it stay written. An empty
// text sends nothing and gives NotTransferred, not Success.
int VerifiedWrite::eepromText(int address, const QString& text, TransferProgress* progress, int pauseMs) {
    int result = I2cResult::NotTransferred;
    for (qsizetype offset = 0; offset < text.size(); offset += 32, address += 32) {
        if (pauseMs > 0) {
            s_.clock.sleepMs(pauseMs);
        }
        result = eepromPiece(address, text.mid(offset, 32), progress);
        if (result != I2cResult::Success) {
            break;
        }
    }
    return result;
}

int VerifiedWrite::readBack(int address, int length, ByteText& bytes) {
    // An EEPROM needs a few milliseconds to finish a write cycle, so the pause comes before it is
    // addressed again.
    s_.clock.sleepMs(10);
    const IowHandle handle = s_.activeHandle;
    // The block read takes no address, so it must be set first, high byte then low byte: 0x0120
    // goes as 0x01 and 0x20.
    int result = s_.eeprom.SetEepromAddress(handle, static_cast<std::uint8_t>(address >> 8),
                                            static_cast<std::uint8_t>(address & 0xFF));
    if (result != I2cResult::Success) {
        return result;
    }
    return s_.eeprom.ReadEepromBlock(handle, length, bytes);
}

int VerifiedWrite::keyBytes(int channelIndex) {
    // The expected bytes come from the channel table, so the key codes must be final before the
    // call; at() throws on an index outside it.
    const PackedKeys meant = PackKeyCodes(s_.channels.at(static_cast<std::size_t>(channelIndex)).keyCodes);
    int result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        result = s_.WriteChannelKeyBytes(channelIndex);
        if (result != I2cResult::Success) {
            continue;
        }
        const Transceiver::KeyBytesRead read = s_.transceiver.ReadKeyBytes(s_.activeHandle, channelIndex);
        if (read.failedStep == Transceiver::KeyReadStep::None && read.packed == meant) {
            return I2cResult::Success;
        }
        // Whichever read step failed, the caller sees AnswerShort; ReadBackDiffers is kept for a
        // complete read with other bytes.
        result = read.failedStep == Transceiver::KeyReadStep::None ? I2cResult::ReadBackDiffers
                                                                   : I2cResult::AnswerShort;
    }
    return result;
}

int VerifiedWrite::bridgeBlock(const BridgeBlock& block) {
    int result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        result = s_.bridge.WriteBridgeBlock(s_.activeHandle, block);
        if (result == I2cResult::NotTransferred) {
            return result;
        }
        if (result != I2cResult::Success) {
            continue;
        }
        BridgeBlock stored{};
        result = s_.bridge.ReadBridgeBlock(s_.activeHandle, stored);
        // The first 16 bytes alone decide whether the block counts as stored.
        if (result == I2cResult::Success && std::equal(block.begin(), block.begin() + 16, stored.begin())) {
            return result;
        }
        if (result == I2cResult::Success) {
            result = I2cResult::ReadBackDiffers;
        }
    }
    return result;
}
