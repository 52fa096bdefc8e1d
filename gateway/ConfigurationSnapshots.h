#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

#include "model/GatewayConfiguration.h"

// Configurations kept automatically before the program changes a gateway: one file per
// interface serial number and time in the "snapshots" folder of the settings folder, the newest
// 20 per serial number kept.
class ConfigurationSnapshots {
public:
    static constexpr int KeptPerSerial = 20;

    struct Entry {
        QString path;
        QString serialNumber;
        QDateTime saved;
    };

    explicit ConfigurationSnapshots(QString settingsFolder) : folder_(std::move(settingsFolder)) {}

    // Saves the configuration under its serial number and save time, then drops all but the
    // newest ones of that serial number. False when nothing could be saved (or no folder is set).
    bool save(const GatewayConfiguration& configuration) const;
    // Every kept snapshot, newest first.
    std::vector<Entry> list() const;
    QString folder() const;

private:
    QString folder_;
};
