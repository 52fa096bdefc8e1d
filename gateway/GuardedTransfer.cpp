#include "gateway/GuardedTransfer.h"

#include <algorithm>

#include "device/EepromMap.h"
#include "gateway/VerifiedWrite.h"

using Icon = UserMessage::Icon;

// The bridge keeps only the code bytes of its block as written; the rest it fills itself.
namespace {
bool sameTarget(const WriteStep& step, const QByteArray& a, const QByteArray& b) {
    return step.kind == WriteStep::Kind::BridgeBlock ? a.left(BridgeCodeBytes) == b.left(BridgeCodeBytes)
                                                     : a == b;
}
}  // namespace

// A names text longer than its block would run into the next one (the channel names into the
// unused area and on, the function names past the end of the memory and round to address 0).
bool GuardedTransfer::fits(const std::vector<WriteStep>& steps) {
    for (const WriteStep& step : steps) {
        if (step.kind != WriteStep::Kind::EepromPiece) {
            continue;
        }
        const EepromMap::Block block = EepromMap::blockFor(step.target);
        if (step.target >= block.start && step.target + step.bytes.size() <= block.end) {
            continue;
        }
        // The whole text from the start of its block, for the message.
        qsizetype end = 0;
        for (const WriteStep& other : steps) {
            if (other.kind == WriteStep::Kind::EepromPiece &&
                EepromMap::blockFor(other.target).start == block.start) {
                end = std::max(end, other.target + other.bytes.size());
            }
        }
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Namen passen nicht in den Speicher"));
        messages_.showFixed(messages_.text(TextId::NamesDoNotFit)
                                .arg(end - block.start)
                                .arg(QStringLiteral("0x") +
                                     QStringLiteral("%1").arg(block.start, 4, 16, QLatin1Char('0')).toUpper())
                                .arg(block.end - block.start),
                            messages_.text(TextId::ErrorCaption), Icon::Error);
        return false;
    }
    return true;
}

bool GuardedTransfer::begin(const std::vector<WriteStep>& steps) {
    const WriteJournal journal(s_.settingsFolder());
    if (!journal.keeps()) {
        return true;  // a session without a settings folder keeps nothing
    }
    JournaledTransfer transfer;
    for (const ChannelRow& row : model_.listRows) {
        transfer.occupied |= 1u << row.index;
    }
    for (const WriteStep& step : steps) {
        transfer.steps.push_back({step, s_.image().held(step)});
    }
    const FileWriteResult written = journal.begin(s_.interfaceSerial(), transfer);
    if (!written) {
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Übertragungsliste nicht gespeichert"));
        messages_.showFixed(messages_.text(TextId::JournalNotWritten).arg(journal.folder(), written.cause),
                            messages_.text(TextId::ErrorCaption), Icon::Error);
        return false;
    }
    return true;
}

bool GuardedTransfer::confirmsWhatWasRead(const std::vector<WriteStep>& steps) {
    for (std::size_t i = 0; i < steps.size();) {
        const std::size_t end =
            steps[i].kind == WriteStep::Kind::EepromPiece ? VerifiedWrite::runEnd(steps, i) : i + 1;
        QByteArray believed;
        bool known = true;
        for (std::size_t k = i; k < end && known; ++k) {
            const std::optional<QByteArray> held = s_.image().held(steps[k]);
            known = held.has_value();
            believed += held.value_or(QByteArray());
        }
        if (!known) {
            i = end;
            continue;  // nothing was read there that could decide what is written
        }
        // A read that fails or disagrees is tried once more: one lost report or one misread
        // byte is no reason to refuse the transfer.
        bool confirmed = false;
        DeviceResult lastRead = I2cResult::Success;
        for (int read = 0; read < 2 && !confirmed; ++read) {
            QByteArray held;
            lastRead = readPlaces(steps, i, end, held);
            confirmed = lastRead.ok() && sameTarget(steps[i], held, believed);
        }
        if (!lastRead.ok()) {
            messages_.logFailure(QStringLiteral("Fehler"),
                                 QStringLiteral("EEPROM konnte nicht gelesen werden"), lastRead);
            // The transfer failed before its first write: told as the write's failure, the
            // details name the read.
            messages_.showFailure({TextId::WriteError}, TextId::ErrorCaption, Icon::Error, lastRead);
            return false;
        }
        if (!confirmed) {
            messages_.log(QStringLiteral("Fehler"), QStringLiteral("Gerät liest sich anders als beim Lesen"));
            messages_.show({TextId::ReadError, TextId::GatewayDiffersFromRead}, TextId::ErrorCaption,
                           Icon::Error);
            return false;
        }
        i = end;
    }
    return true;
}

DeviceResult GuardedTransfer::readPlaces(const std::vector<WriteStep>& steps, std::size_t first,
                                         std::size_t end, QByteArray& held) {
    if (steps[first].kind != WriteStep::Kind::EepromPiece) {
        return VerifiedWrite(s_).readTarget(steps[first], held);
    }
    const int length =
        steps[end - 1].target + static_cast<int>(steps[end - 1].bytes.size()) - steps[first].target;
    ByteText bytes;
    const DeviceResult result = link_.eeprom().readFrom(steps[first].target, length, bytes);
    held.clear();
    for (char16_t c : bytes) {
        held += static_cast<char>(c);
    }
    return result;
}

void GuardedTransfer::finish() {
    WriteJournal(s_.settingsFolder()).finish(s_.interfaceSerial());
}

GuardedTransfer::Match GuardedTransfer::match(const JournaledTransfer& transfer) {
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (!link_.transceiver().readChannelBitmap(occupied, count).ok()) {
        return Match::Unreadable;
    }
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        bits |= occupied[i] != 0 ? 1u << i : 0u;
    }
    if (bits != transfer.occupied) {
        return Match::Other;
    }
    bool done = true;
    for (const JournaledStep& entry : transfer.steps) {
        QByteArray held;
        if (!VerifiedWrite(s_).readTarget(entry.step, held).ok()) {
            return Match::Unreadable;
        }
        if (sameTarget(entry.step, held, entry.step.bytes)) {
            continue;
        }
        done = false;
        // A target whose earlier bytes were not known cannot tell against this gateway.
        if (entry.before && !sameTarget(entry.step, held, *entry.before)) {
            return Match::Other;
        }
    }
    return done ? Match::Done : Match::Unfinished;
}
