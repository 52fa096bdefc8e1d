#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "gateway/WriteStep.h"

// The question whether to complete an unfinished transfer (Yes), discard it (No) or ask again
// at the next connect (Cancel).

// The writes of a transfer, kept in a file until every one of them was done and read back. A
// transfer cut short by a lost interface, a crash or a fault leaves its file behind, and the
// next connect through the same interface offers to complete it, so the gateway never keeps a
// mix of old and new bytes that nobody chose. Without a folder nothing is kept.
class WriteJournal {
public:
    explicit WriteJournal(QString folder) : folder_(std::move(folder)) {}

    // Stores the planned writes for the interface before the first of them; false when the
    // file could not be written.
    bool begin(const QString& interfaceSerial, const std::vector<WriteStep>& steps) const;
    // Every write was done: the file goes.
    void finish(const QString& interfaceSerial) const;
    // The writes an earlier transfer through this interface did not finish; none when there is
    // no such file or it cannot be read as one.
    std::optional<std::vector<WriteStep>> unfinished(const QString& interfaceSerial) const;
    // The file of an interface; the serial number comes from the device and is reduced to
    // letters and digits, so it can never name another path.
    QString pathFor(const QString& interfaceSerial) const;

private:
    QString folder_;
};
