#pragma once

#include <QString>
#include <optional>

#include "files/AtomicFile.h"
#include "model/ConfigurationFile.h"
#include "model/GatewayConfiguration.h"

// The changes not yet transferred when the interface was pulled, kept in the settings folder as
// a configuration file per interface, so that the next connect to the same gateway can offer to
// take them back. Without a folder nothing is kept.
class UnsavedWorkFile {
public:
    explicit UnsavedWorkFile(QString settingsFolder) : folder_(std::move(settingsFolder)) {}

    FileWriteResult save(const GatewayConfiguration& configuration) const;
    // The changes kept for the interface; none when there are none or the file is unusable, and
    // then, when there is a file, what is wrong with it in problem.
    std::optional<GatewayConfiguration> load(const QString& interfaceSerial,
                                             ConfigurationFileProblem* problem = nullptr) const;
    void remove(const QString& interfaceSerial) const;
    // The file of an interface; the serial number is reduced to letters and digits, so it can
    // never name another path.
    QString pathFor(const QString& interfaceSerial) const;

private:
    QString folder_;
};
