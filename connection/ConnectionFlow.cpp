#include "connection/ConnectionFlow.h"

#include "config/ConfigurationReader.h"
#include "config/FactoryResetFlow.h"
#include "device/I2cResult.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

void ConnectionFlow::connectGateway() {
    s_.selectedRow = -1;
    s_.activeHandle = {};
    s_.openedHandle = {};
    if (!openGatewayInterface()) {
        closeAfterFailedConnect();
        return;
    }
    s_.link.setI2cMode(s_.activeHandle, 0);
    if (probeAndInitialise() == 1) {
        s_.transceiver.writeTransceiverRegister(s_.activeHandle, Transceiver::ModeRegister,
                                                Transceiver::Resting);
        return;
    }
    s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Fehler bei Initialisierung"));
    // The module may have been left in mode 3, where it does not act on the hand transmitters.
    s_.transceiver.writeTransceiverRegister(s_.activeHandle, Transceiver::ModeRegister, Transceiver::Resting);
    s_.link.setI2cMode(s_.activeHandle, 0);
    closeAfterFailedConnect();
    // Nothing of a half-read gateway stays in the window or the model.
    resetToOffline();
    s_.user.enableTransmitterButtons(false);
}

// A failed connect does not keep the interface open until the next attempt.
void ConnectionFlow::closeAfterFailedConnect() {
    if (s_.openedHandle) {
        s_.kit.close(s_.openedHandle);
    }
    s_.openedHandle = {};
    s_.activeHandle = {};
}

bool ConnectionFlow::openGatewayInterface() {
    s_.openedHandle = s_.kit.openAll();
    if (!s_.openedHandle) {
        s_.message({108}, 109, Icon::Error);
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Kein USB-Interface gefunden"));
        return false;
    }
    if (s_.kit.count() > 1) {
        QStringList texts;
        std::vector<IowHandle> handles;
        const unsigned count = std::min(s_.kit.count(), 16u);
        for (unsigned number = 1; number <= count; ++number) {
            handles.push_back(s_.kit.interfaceByNumber(number));
            texts << QString::fromStdString(s_.link.serialNumberText(handles.back()));
        }
        const int chosen = s_.user.chooseInterface(texts);
        // No entry chosen is a cancelled choice: no transaction may start without an interface.
        if (chosen < 0 || chosen >= static_cast<int>(handles.size()) ||
            !handles[static_cast<std::size_t>(chosen)]) {
            return false;
        }
        s_.activeHandle = handles[static_cast<std::size_t>(chosen)];
        return true;
    }
    if (s_.kit.count() != 1) {
        return false;
    }
    s_.activeHandle = s_.openedHandle;
    return true;
}

int ConnectionFlow::probeGatewayBus() {
    s_.kit.setReadTimeout(s_.activeHandle, I2cLink::ReportTimeoutMs);
    s_.kit.setWriteTimeout(s_.activeHandle, I2cLink::ReportTimeoutMs);
    s_.link.setI2cMode(s_.activeHandle, 1);
    int presence = 0;
    bool failed = false;
    if (s_.link.probeI2cAddress(s_.activeHandle, DaliBridge::Address) == 1) {
        presence |= 1;
    } else {
        failed = true;
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("DALI-Bridge nicht gefunden"));
    }
    s_.clock.sleepMs(50);
    if (s_.link.probeI2cAddress(s_.activeHandle, Eeprom::Address) == 1 && !failed) {
        presence |= 2;
    } else {
        failed = true;
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Speicher nicht gefunden"));
    }
    s_.clock.sleepMs(50);
    if (s_.link.probeI2cAddress(s_.activeHandle, Transceiver::Address) == 1 && !failed) {
        presence |= 4;
    } else {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("PXM31 Transiver nicht gefunden"));
    }
    s_.presence = presence;
    if (presence == 7) {
        return 1;
    }
    s_.message({108, 121}, 109, Icon::Error);
    return 0;
}

int ConnectionFlow::probeAndInitialise() {
    WaitCursor waitCursor(s_.user);
    if (probeGatewayBus() == 0) {
        return 0;
    }
    resetChannelTable(s_.channels);
    resetChannelTable(s_.savedChannels);
    clearFunctionList(s_.functions);
    if (s_.setTransceiverMode(Transceiver::Receive) != I2cResult::Success) {
        s_.message({108, 121}, 109, Icon::Error);  // the module did not answer: say so
        return 0;
    }
    offerToCompleteUnfinishedTransfer();
    // Only a names block that was read whole and is empty or unmarked is a new gateway's.
    QString names;
    if (readNamesText(names) == I2cResult::Success && names.isEmpty()) {
        s_.user.debugTrace(QStringLiteral("Leere Funktionen !"));
        if (FactoryResetFlow(s_).writeDefaultFunctions(nullptr) != I2cResult::Success) {
            s_.message({106}, 109, Icon::Error);
            return 0;
        }
    }
    // Going online with a part of the gateway's configuration would let a transfer write the
    // missing rest as empty: every read must succeed.
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (s_.transceiver.readChannelBitmap(s_.activeHandle, occupied, count) != I2cResult::Success) {
        s_.message({107}, 109, Icon::Error);
        return 0;
    }
    if (count >= 1) {
        ConfigurationReader reader(s_);
        reader.readConfiguration();
        if (reader.failed()) {
            return 0;
        }
    } else {
        s_.message({127}, 113, Icon::Information);
    }
    if (ConfigurationReader(s_).readFunctionList() != 1) {
        return 0;
    }
    setOnlineState();
    s_.user.enableKeyPanel(false);
    return 1;
}

// Runs before the first reading, so that the window shows the gateway as the completed
// transfer left it.
void ConnectionFlow::offerToCompleteUnfinishedTransfer() {
    const WriteJournal journal(s_.journalFolder);
    const QString serial = s_.interfaceSerial();
    const std::optional<std::vector<WriteStep>> steps = journal.unfinished(serial);
    if (!steps) {
        return;
    }
    switch (s_.message({UnfinishedTransferText}, 113, Icon::Question, Buttons::YesNoCancel)) {
        case UserAnswer::Yes:
            break;
        case UserAnswer::No:
            journal.finish(serial);
            return;
        default:
            return;
    }
    s_.writeLog(QStringLiteral("Aufruf"), QStringLiteral("Unterbrochene Übertragung abschließen"));
    s_.user.openProgress({135, 134, s_.text(135), s_.text(134), static_cast<int>(steps->size())});
    int result = I2cResult::Success;
    for (std::size_t i = 0; i < steps->size() && result == I2cResult::Success; ++i) {
        result = VerifiedWrite(s_).step((*steps)[i], nullptr);
        s_.user.setProgressPosition(static_cast<int>(i) + 1);
    }
    s_.user.closeProgress();
    if (result == I2cResult::Success) {
        journal.finish(serial);
        s_.message({129}, 113, Icon::Information);
    } else {
        s_.writeLog(QStringLiteral("Fehler"),
                    QStringLiteral("Unterbrochene Übertragung nicht abgeschlossen"));
        s_.message({106}, 109, Icon::Error);
    }
}

int ConnectionFlow::readNamesText(QString& names) {
    QString block;
    const int result = s_.readEepromRange(0x1C, nullptr, 1024, block);
    names = functionNamesBeforeEnd(block);
    return result;
}

void ConnectionFlow::disconnectGateway() {
    if (countUnsavedChanges(s_.channels, s_.savedChannels) != 0 &&
        s_.message({126}, 1001, Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        s_.user.enableTransmitterButtons(false);
        return;
    }
    s_.setTransceiverMode(Transceiver::Resting);
    s_.link.setI2cMode(s_.activeHandle, 0);
    if (s_.openedHandle) {
        s_.kit.close(s_.openedHandle);
    }
    resetToOffline();
    s_.user.enableTransmitterButtons(false);
}

void ConnectionFlow::resetToOffline() {
    s_.user.setOnline(false);
    s_.user.emptyKeyPanel();
    s_.openedHandle = {};
    s_.activeHandle = {};
    resetChannelTable(s_.channels);
    resetChannelTable(s_.savedChannels);
    clearFunctionList(s_.functions);
    s_.listRows.clear();
    s_.user.showChannelRows(s_.listRows);
}

void ConnectionFlow::setOnlineState() {
    s_.user.setOnline(true);
    s_.user.setKeyFieldsEnabled(true);
}

bool ConnectionFlow::confirmLeave() {
    if (countUnsavedChanges(s_.channels, s_.savedChannels) != 0 &&
        s_.message({126}, 179, Icon::Question, Buttons::OkCancel) != UserAnswer::Ok) {
        return false;
    }
    if (s_.openedHandle) {
        if (s_.activeHandle) {
            s_.setTransceiverMode(Transceiver::Resting);
            s_.link.setI2cMode(s_.activeHandle, 0);
        }
        s_.kit.close(s_.openedHandle);
        s_.openedHandle = {};
        s_.activeHandle = {};
    }
    return true;
}

bool ConnectionFlow::activeInterfaceAttached() {
    const unsigned count = s_.kit.count();
    for (unsigned number = 1; number <= count; ++number) {
        if (s_.kit.interfaceByNumber(number) == s_.activeHandle) {
            return true;
        }
    }
    return false;
}

void ConnectionFlow::onDeviceChange() {
    if (!s_.activeHandle) {
        return;
    }
    s_.openedHandle = s_.kit.openAll();
    s_.kit.productId(s_.openedHandle);
    // Compared with the interface in use, which need not be the first one.
    if (s_.openedHandle && activeInterfaceAttached()) {
        return;
    }
    s_.writeLog(QStringLiteral("Info"), QStringLiteral("USB wurde getrennt"));
    if (s_.openedHandle) {
        s_.kit.close(s_.openedHandle);
    }
    s_.openedHandle = {};
    s_.activeHandle = {};
    s_.message({185}, 183, Icon::Warning);
    s_.user.endProgram(1);
}
