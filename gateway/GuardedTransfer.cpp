#include "gateway/GuardedTransfer.h"

#include <algorithm>
#include <optional>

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
    std::uint32_t occupied = 0;
    for (const ChannelRow& row : model_.rows()) {
        occupied |= 1u << row.index;
    }
    return begin(steps, occupied);
}

bool GuardedTransfer::begin(const std::vector<WriteStep>& steps, std::uint32_t occupied) {
    const WriteJournal journal(s_.settingsFolder());
    if (!journal.keeps()) {
        return true;  // a session without a settings folder keeps nothing
    }
    JournaledTransfer transfer;
    transfer.occupied = occupied;
    for (const WriteStep& step : steps) {
        transfer.steps.push_back({step, step.kind == WriteStep::Kind::EraseChannels
                                            ? std::optional<QByteArray>(occupancyBytes(occupied))
                                            : s_.image().held(step)});
    }
    const FileWriteResult written = journal.begin(s_.interfaceSerial(), transfer);
    if (!written) {
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Übertragungsliste nicht gespeichert"));
        const TextId refusal = transfer.resets() ? TextId::ResetJournalNotWritten : TextId::JournalNotWritten;
        messages_.showFixed(messages_.text(refusal).arg(journal.folder(), written.cause),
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

namespace {

// Every place a step writes, in one row: the EEPROM's bytes, then each channel's two key bytes,
// then the bridge block.
constexpr int KeyPlaces = EepromMap::Size;
constexpr int BridgePlaces = KeyPlaces + 2 * Transceiver::ChannelCount;
constexpr int PlaceCount = BridgePlaces + static_cast<int>(BridgeBlockSize);

struct Places {
    int start = 0;
    int size = 0;      // none for an erase
    int compared = 0;  // the bridge keeps only the code bytes as written; the rest it fills itself
};

Places placesOf(const WriteStep& step) {
    const int size = static_cast<int>(step.bytes.size());
    switch (step.kind) {
        case WriteStep::Kind::EepromPiece:
            return {step.target, size, size};
        case WriteStep::Kind::KeyBytes:
            return {KeyPlaces + 2 * step.target, size, size};
        case WriteStep::Kind::BridgeBlock:
            return {BridgePlaces, size, static_cast<int>(BridgeCodeBytes)};
        case WriteStep::Kind::EraseChannels:
            break;
    }
    return {};
}

bool overlap(const Places& a, const Places& b) {
    return a.start < b.start + b.size && b.start < a.start + a.size;
}

// What a place holds as far as it is known.
using Bytes = std::vector<std::optional<char>>;

Bytes bytesAt(const Bytes& state, const Places& places) {
    return {state.begin() + places.start, state.begin() + places.start + places.compared};
}

// Whether what a place holds can be the bytes of a state: an unknown byte of the state fits any.
bool canBe(const Bytes& held, const Bytes& state) {
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (state[i] && held[i] != state[i]) {
            return false;
        }
    }
    return true;
}

// The states each step's places go through: what they held before the transfer (as the journal
// recorded it) and what each write that reaches them leaves, in the transfer's order; the last
// is what the whole transfer leaves there. A write cut short leaves the places in one of them.
std::vector<std::vector<Bytes>> statesOf(const std::vector<JournaledStep>& steps) {
    Bytes state(PlaceCount);
    for (const JournaledStep& entry : steps) {
        const Places places = placesOf(entry.step);
        for (int i = 0; entry.before && i < places.size; ++i) {
            std::optional<char>& place = state[static_cast<std::size_t>(places.start + i)];
            place = place ? place : std::optional<char>(entry.before->at(i));
        }
    }
    std::vector<std::vector<Bytes>> states(steps.size());
    for (std::size_t k = 0; k < steps.size(); ++k) {
        const Places places = placesOf(steps[k].step);
        if (places.size > 0) {
            states[k].push_back(bytesAt(state, places));
        }
    }
    for (const JournaledStep& entry : steps) {
        const Places written = placesOf(entry.step);
        for (int i = 0; i < written.size; ++i) {
            state[static_cast<std::size_t>(written.start + i)] = entry.step.bytes.at(i);
        }
        for (std::size_t k = 0; k < steps.size() && written.size > 0; ++k) {
            const Places places = placesOf(steps[k].step);
            if (places.size > 0 && overlap(places, written)) {
                states[k].push_back(bytesAt(state, places));
            }
        }
    }
    return states;
}

}  // namespace

GuardedTransfer::Match GuardedTransfer::match(const JournaledTransfer& transfer) {
    VerifiedWrite write(s_);
    QByteArray occupancy;
    if (!write.readTarget(VerifiedWrite::eraseStep(), occupancy).ok()) {
        return Match::Unreadable;
    }
    const std::uint32_t occupied = occupancyOf(occupancy);
    // A reset's erase may have left any of the channels it found; a transfer changes none.
    if (!transfer.resets() && occupied != transfer.occupied) {
        return Match::Other;
    }
    bool done = true;
    // What the places hold now: the EEPROM in as few sequential reads as the pieces allow.
    Bytes held(PlaceCount);
    std::vector<bool> eeprom(EepromMap::Size, false);
    for (const JournaledStep& entry : transfer.steps) {
        const Places places = placesOf(entry.step);
        if (entry.step.kind == WriteStep::Kind::EepromPiece) {
            std::fill_n(eeprom.begin() + places.start, places.size, true);
        } else if (entry.step.kind == WriteStep::Kind::EraseChannels) {
            done = done && occupied == 0;
            const std::uint32_t before = entry.before ? occupancyOf(*entry.before) : ~0u;
            if ((occupied & ~before) != 0) {
                return Match::Other;  // a channel learned that was not there to erase
            }
        } else if (!held[static_cast<std::size_t>(places.start)]) {
            QByteArray bytes;
            if (!write.readTarget(entry.step, bytes).ok()) {
                return Match::Unreadable;
            }
            s_.image().take({entry.step.kind, entry.step.target, bytes});
            for (int i = 0; i < places.size; ++i) {
                held[static_cast<std::size_t>(places.start + i)] = bytes.at(i);
            }
        }
    }
    for (int start = 0; start < EepromMap::Size;) {
        if (!eeprom[static_cast<std::size_t>(start)]) {
            ++start;
            continue;
        }
        int end = start;
        while (end < EepromMap::Size && eeprom[static_cast<std::size_t>(end)]) {
            ++end;
        }
        QByteArray bytes;
        if (!write.readEeprom(start, end - start, bytes).ok()) {
            return Match::Unreadable;
        }
        s_.image().takeEeprom(start, bytes);
        for (int i = 0; i < end - start; ++i) {
            held[static_cast<std::size_t>(start + i)] = bytes.at(i);
        }
        start = end;
    }
    const std::vector<std::vector<Bytes>> states = statesOf(transfer.steps);
    for (std::size_t j = 0; j < transfer.steps.size(); ++j) {
        if (states[j].empty()) {
            continue;  // the erase, judged above
        }
        const Bytes now = bytesAt(held, placesOf(transfer.steps[j].step));
        if (now == states[j].back()) {
            continue;
        }
        done = false;
        if (std::none_of(states[j].begin(), states[j].end(),
                         [&now](const Bytes& state) { return canBe(now, state); })) {
            return Match::Other;
        }
    }
    return done ? Match::Done : Match::Unfinished;
}

DeviceResult GuardedTransfer::complete(const JournaledTransfer& transfer, Progress& progress) {
    std::vector<WriteStep> steps;
    for (const JournaledStep& entry : transfer.steps) {
        steps.push_back(entry.step);
    }
    // A step whose places hold what the whole transfer leaves there already needs no write.
    const std::vector<std::vector<Bytes>> states = statesOf(transfer.steps);
    auto leftAsMeant = [&](std::size_t j) {
        const Bytes& last = states[j].back();
        if (std::find(last.begin(), last.end(), std::nullopt) != last.end()) {
            return false;
        }
        QByteArray bytes = steps[j].bytes;
        for (std::size_t i = 0; i < last.size(); ++i) {
            bytes[static_cast<qsizetype>(i)] = *last[i];
        }
        return s_.image().holds({steps[j].kind, steps[j].target, bytes});
    };
    progress.begin(static_cast<int>(steps.size()));
    VerifiedWrite write(s_);
    DeviceResult result = I2cResult::Success;
    for (std::size_t i = 0; i < steps.size() && result.ok();) {
        std::size_t next = i + 1;
        if (steps[i].kind == WriteStep::Kind::EepromPiece) {
            next = VerifiedWrite::runEnd(steps, i);
            std::vector<WriteStep> pieces;
            for (std::size_t j = i; j < next; ++j) {
                if (!leftAsMeant(j)) {
                    pieces.push_back(steps[j]);
                }
            }
            if (!pieces.empty()) {
                result = write.eepromRun(pieces, 0, [](std::size_t) {});
            }
        } else if (steps[i].kind == WriteStep::Kind::EraseChannels) {
            QByteArray left;
            result = write.readTarget(steps[i], left);
            if (result.ok() && left != steps[i].bytes) {
                result = write.step(steps[i]);
            }
        } else if (!leftAsMeant(i)) {
            result = write.step(steps[i]);
        }
        if (result.ok()) {
            progress.set(static_cast<int>(next));
        }
        i = next;
    }
    progress.end();
    return result;
}
