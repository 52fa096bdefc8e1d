#pragma once

#include <QString>

#include <functional>
#include <span>

#include "device/DaliBridge.h"
#include "device/EepromMap.h"
#include "gateway/SessionParts.h"
#include "gateway/WriteStep.h"

// Writes that count only when reading back gives what was meant. A piece that fails or reads
// back differently is written again, a bounded number of times, so that one lost or garbled
// report does not leave the gateway with bytes nobody chose.
class VerifiedWrite : private SessionParts {
public:
    static constexpr int Attempts = 3;
    // A piece of an EEPROM text: at most this many characters, inside one page.
    static constexpr int PieceSize = EepromMap::PieceSize;
    // An address set: its request and its answer.
    static constexpr int AddressSetReports = 2;

    explicit VerifiedWrite(GatewaySession& session) : SessionParts(session) {}

    // One EEPROM piece (at most 32 bytes, inside one page) in the interface's transfer class. A
    // failure with the fast timing makes the session fall back to the fixed one for the retries.
    DeviceResult eepromPiece(int address, const QString& piece);
    // Pieces of at most 32 characters from the address on; stops at the first that fails.
    // A pause before each piece when pauseMs > 0 and the timing is fixed; the progress advances
    // by one step a piece.
    DeviceResult eepromText(int address, const QString& text, Progress* progress, int pauseMs = 0);
    // The pieces of one contiguous range, written one after the other. When one read of the
    // whole range takes fewer reports than a read of each piece, the range is read back once and
    // each piece compared byte for byte; a piece that failed or reads back differently is written
    // again on its own. A pause before each piece when pauseMs > 0 and the timing is fixed;
    // `written` hears how many pieces are written so far.
    DeviceResult eepromRun(std::span<const WriteStep> pieces, int pauseMs,
                           const std::function<void(std::size_t)>& written);
    // Where the run of EEPROM pieces that starts at `first` ends: the pieces follow each other
    // without a gap inside one block of the memory map.
    static std::size_t runEnd(const std::vector<WriteStep>& steps, std::size_t first);
    // The key bytes of one channel.
    DeviceResult keyBytes(int channelIndex, PackedKeys packed);
    // The bridge block; its first 16 bytes (the code bytes) are compared.
    DeviceResult bridgeBlock(const BridgeBlock& block);
    // Erases every channel; Success only when the module then reports none learned.
    DeviceResult eraseChannels();
    DeviceResult step(const WriteStep& step);
    // What the gateway holds where the step writes, as many bytes as the step has; for an erase,
    // the occupied channels.
    DeviceResult readTarget(const WriteStep& step, QByteArray& held);
    // The EEPROM's bytes from the address on, in one sequential read.
    DeviceResult readEeprom(int address, int length, QByteArray& held);

    // The steps of an EEPROM text written in 32-byte pieces from the address.
    static std::vector<WriteStep> eepromSteps(int address, const QString& text);
    static WriteStep keyBytesStep(int channelIndex, PackedKeys packed);
    static WriteStep bridgeStep(const BridgeBlock& block);
    static WriteStep eraseStep();

private:
    DeviceResult readBack(int address, int length, ByteText& bytes);
    // Reports a read-back of the run takes together and piece by piece.
    bool readsBackTogether(std::span<const WriteStep> pieces);
    // A piece of the run is read back on its own and written again if it differs.
    DeviceResult mend(const WriteStep& piece);
    // Puts back what a write that did not read back may have changed elsewhere; the log names
    // each place.
    void undoStrayCopies(const std::vector<WriteStep>& repairs);

    bool repairing_ = false;
};
