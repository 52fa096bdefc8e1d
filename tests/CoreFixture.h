#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <utility>
#include <vector>

#include "DevicePrinters.h"
#include "ScriptedUserPort.h"
#include "connection/ConnectionFlow.h"
#include "device/VirtualClock.h"
#include "gateway/GatewaySession.h"
#include "sim/SimulatedIowKit.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

// Stores a text one byte a character, as the EEPROM holds it.
inline void putText(GatewayState& state, int address, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        state.eeprom[static_cast<std::size_t>(address + i)] = static_cast<std::uint8_t>(text[i].unicode());
    }
}

inline QString textAt(const GatewayState& state, int address, int length) {
    QString text;
    for (int i = 0; i < length; ++i) {
        text += QChar(state.eeprom[static_cast<std::size_t>(address + i)]);
    }
    return text;
}

inline void learnChannel(GatewayState& state, int channelNumber, std::uint8_t byte1 = 0,
                         std::uint8_t byte2 = 0) {
    TransceiverChannel& channel = state.channels[static_cast<std::size_t>(channelNumber - 1)];
    channel = {true, 0xA000u + static_cast<std::uint32_t>(channelNumber), byte1, byte2};
}

// The German default function names block and the default codes, as a configured gateway holds them.
inline const QString& defaultGermanNamesBlock() {
    static const QString block = QStringLiteral(
        "EIN/AUS 1-Tast-Bedienung Alle;EIN/AUS 2-Tast-Bedienung Alle;DIMMEN 1-Tast-Bedienung Alle;"
        "DIMMEN 2-Tast-Bedienung Alle;TOTMANN 1-Tast-Bedienung Alle;DIMMEN 25% Alle;DIMMEN 75% Alle;"
        "SZENEN 0-15 Alle;END");
    return block;
}

inline std::array<std::uint8_t, 32> defaultBridgeBlock() {
    return {0x03, 0x01, 0x02, 0x00, 0x06, 0x3E, 0xBE, 0xF5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFE, 0xFF};
}

// A gateway with the default function table and no transmitter.
inline GatewayState configuredGateway() {
    GatewayState state;
    putText(state, 0x1C00, defaultGermanNamesBlock());
    state.bridgeBlock = defaultBridgeBlock();
    return state;
}

// A gateway someone configured: own function table, channels 1, 3 and 5 named with key codes,
// channel 2 free.
inline GatewayState gatewayInUse() {
    GatewayState state;
    putText(state, 0x1C00, QStringLiteral("Flur an;Flur aus;Dimmen;Treppe;Szene 1;b;c;d;END"));
    state.bridgeBlock = {0x03, 0x01, 0x02, 0x05, 0x14, 0x3E, 0xBE, 0xF5,
                         0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFE, 0xFE, 0xFF};
    learnChannel(state, 1, 0x10, 0x00);
    learnChannel(state, 3, 0x44, 0x66);
    learnChannel(state, 5, 0x32, 0x8E);
    putText(
        state, 0x0000,
        QStringLiteral("1;Flur;Auf;Ab;;\\2;;;;;\\3;Bad;Licht;Spiegel;Dusche;\\4;;;;;\\5;Küche;A;B;C;D\\END"));
    return state;
}

// The core on a simulated gateway, a scripted user, a log in a temporary folder with a fixed
// time, and the shipped language files; German unless told otherwise.
class CoreFixture {
public:
    explicit CoreFixture(const GatewayState& gateway = configuredGateway(),
                         std::uint16_t productId = 0x1501) {
        kit.addInterface(productId, "00001A2B", gateway);
        log.open(logPath());
        session.setSettingsFolder(folder.path());
    }

    QString logPath() const { return folder.path() + QStringLiteral("/log.txt"); }
    SimInterface& sim() { return kit.simInterface(0); }
    GatewayState& gateway() { return sim().gateway()->state(); }
    void connect() { ConnectionFlow(session).connectGateway(); }

    // The log's entries as (title, text).
    std::vector<std::pair<QString, QString>> logEntries() const {
        std::vector<std::pair<QString, QString>> entries;
        for (const QStringList& fields : logLines()) {
            entries.emplace_back(fields.value(1), fields.value(2));
        }
        return entries;
    }
    // The log's lines, each as its fields: time, title, text and, after a failure, its cause.
    std::vector<QStringList> logLines() const {
        QFile file(logPath());
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        const QString text =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        std::vector<QStringList> lines;
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
            lines.push_back(line.split(QStringLiteral("\t\t")));
        }
        return lines;
    }

    VirtualClock clock;
    SimulatedIowKit kit{clock};
    ScriptedUserPort user;
    QTemporaryDir folder;
    // The log's time runs on the virtual clock from a fixed start.
    LogFile log{[this] { return QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9)).addMSecs(clock.nowMs()); }};
    TextCatalog texts{QStringLiteral(TK570_LANGUAGE_DIR)};
    GatewaySession session{kit, clock, user, log, texts, Language::GermanId};
};

using LogEntries = std::vector<std::pair<QString, QString>>;
using TextIds = std::vector<std::vector<TextId>>;
