#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "files/AtomicFile.h"
#include "gateway/WriteStep.h"

// One write of a transfer, with what its target held before it when that was known.
struct JournaledStep {
    WriteStep step;
    std::optional<QByteArray> before;
    friend bool operator==(const JournaledStep&, const JournaledStep&) = default;
};

// The writes of a transfer and what tells the gateway they were meant for: the channels that
// held a transmitter (bit i for channel i + 1) and what each target held before.
struct JournaledTransfer {
    std::uint32_t occupied = 0;
    std::vector<JournaledStep> steps;
    // A factory reset: its first step erases every channel.
    bool resets() const {
        return !steps.empty() && steps.front().step.kind == WriteStep::Kind::EraseChannels;
    }
    friend bool operator==(const JournaledTransfer&, const JournaledTransfer&) = default;
};

// The writes of a transfer or a factory reset, kept in a file until every one of them was done
// and read back. One cut short by a lost interface, a crash or a fault leaves its file behind,
// and the next connect through the same interface offers to complete it, but only on the gateway
// it was meant for, so that the gateway never keeps a mix of old and new bytes that nobody chose.
// Without a folder nothing is kept.
class WriteJournal {
public:
    explicit WriteJournal(QString folder) : folder_(std::move(folder)) {}

    bool keeps() const { return !folder_.isEmpty(); }
    const QString& folder() const { return folder_; }
    // Stores the planned writes for the interface before the first of them.
    FileWriteResult begin(const QString& interfaceSerial, const JournaledTransfer& transfer) const;
    // Every write was done: the file goes.
    void finish(const QString& interfaceSerial) const;
    // The writes an earlier transfer through this interface did not finish; none when there is
    // no such file or it cannot be read as one. A file refused unread (a FIFO, a device, one too
    // large) gives the cause in refused.
    std::optional<JournaledTransfer> unfinished(const QString& interfaceSerial,
                                                QString* refused = nullptr) const;
    // The file of an interface; the serial number comes from the device and is reduced to
    // letters and digits, so it can never name another path.
    QString pathFor(const QString& interfaceSerial) const;

private:
    QString folder_;
};
