#include "gateway/VerifiedWrite.h"

#include <algorithm>

namespace {

// Characters above 255 are stored as a reduced byte: the comparison is made on the bytes.
ByteText storedForm(const QString& piece) {
    ByteText bytes;
    for (QChar character : piece) {
        bytes.push_back(characterToByte(character.unicode()));
    }
    return bytes;
}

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
    s_.image().forget(step);
    DeviceResult result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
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
            s_.image().take(step);
            return result;
        }
        if (result.ok()) {
            result = {I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers, Eeprom::Address,
                      DeviceStep::ReadBack, address};
        }
        if (fast) {
            s_.fallBackToFixedTiming(result);  // the piece is written again with the fixed waits
        }
    }
    return result;
}

DeviceResult VerifiedWrite::eepromText(int address, const QString& text, Progress* progress, int pauseMs) {
    DeviceResult result = I2cResult::NotTransferred;
    for (qsizetype offset = 0; offset < text.size(); offset += PieceSize, address += PieceSize) {
        if (pauseMs > 0 && !s_.usesFastTiming()) {
            link_.clock().sleepMs(pauseMs);
        }
        result = eepromPiece(address, text.mid(offset, PieceSize));
        if (!result.ok()) {
            break;
        }
        if (progress) {
            progress->step();
        }
    }
    return result;
}

DeviceResult VerifiedWrite::readBack(int address, int length, ByteText& bytes) {
    if (!s_.usesFastTiming()) {
        link_.clock().sleepMs(Waits::BeforeReadBackMs);  // the fast timing waited for the write cycle already
    }
    const DeviceResult result =
        link_.eeprom().setEepromAddress(EepromMap::highByte(address), EepromMap::lowByte(address));
    if (!result.ok()) {
        return result;
    }
    const DeviceResult read = link_.eeprom().readEepromBlock(length, bytes);
    return read.ok() ? read : read.asStep(DeviceStep::ReadBack, address);
}

DeviceResult VerifiedWrite::keyBytes(int channelIndex, PackedKeys packed) {
    const WriteStep step = keyBytesStep(channelIndex, packed);
    s_.image().forget(step);
    DeviceResult result = I2cResult::NotTransferred;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (attempt > 0) {
            s_.fallBackToFixedTiming(result);  // the key bytes after this get their waits again
        }
        result = link_.transceiver().writeKeyBytes(channelIndex, packed);
        if (result.step == DeviceStep::SelectChannel) {
            messages_.logFailure(QStringLiteral("Fehler"), QStringLiteral("Channel nicht einstellbar"),
                                 result);
        }
        if (!result.ok()) {
            continue;
        }
        const Transceiver::KeyBytesRead read = link_.transceiver().readKeyBytes(channelIndex);
        if (read.failedStep == Transceiver::KeyReadStep::None && read.packed == packed) {
            s_.image().take(step);
            return I2cResult::Success;
        }
        result = read.failedStep == Transceiver::KeyReadStep::None
                     ? DeviceResult{I2cResult::ReadBackDiffers, FailureCause::ReadBackDiffers,
                                    Transceiver::Address, DeviceStep::ReadBack, channelIndex}
                     : read.result.withCode(I2cResult::AnswerShort);
    }
    return result;
}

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

DeviceResult VerifiedWrite::step(const WriteStep& step) {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            return eepromPiece(step.target, QString::fromLatin1(step.bytes));
        case WriteStep::Kind::KeyBytes:
            return keyBytes(step.target, {static_cast<std::uint8_t>(step.bytes.at(0)),
                                          static_cast<std::uint8_t>(step.bytes.at(1))});
        case WriteStep::Kind::BridgeBlock: {
            BridgeBlock block{};
            std::copy_n(step.bytes.begin(), std::min<qsizetype>(step.bytes.size(), BridgeBlockSize),
                        block.begin());
            return bridgeBlock(block);
        }
    }
    return I2cResult::NotTransferred;
}

DeviceResult VerifiedWrite::readTarget(const WriteStep& step, QByteArray& held) {
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece: {
            ByteText bytes;
            const DeviceResult result = readBack(step.target, static_cast<int>(step.bytes.size()), bytes);
            held = bytesOf(bytes);
            return result;
        }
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
    }
    return I2cResult::NotTransferred;
}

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

WriteStep VerifiedWrite::bridgeStep(const BridgeBlock& block) {
    return {WriteStep::Kind::BridgeBlock, 0,
            QByteArray(reinterpret_cast<const char*>(block.data()), static_cast<qsizetype>(block.size()))};
}
