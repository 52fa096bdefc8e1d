#include "config/FactoryResetFlow.h"

#include "config/ConfigurationReader.h"
#include "device/I2cResult.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

void FactoryResetFlow::factoryReset() {
    s_.setTransceiverMode(Transceiver::Receive);
    if (s_.message({195}, 113, Icon::Question, Buttons::OkCancel) == UserAnswer::Ok) {
        s_.writeLog(QStringLiteral("Aufruf"), QStringLiteral("Werkseinstellungen"));
        s_.user.setWaitCursor(true);
        s_.user.openProgress({135, 134, s_.text(135), s_.text(134), 100});
        // The names are only cleared once no transmitter is left that they belong to.
        const bool erased = eraseAllChannels();
        s_.user.stepProgressBy(20);
        PortProgress progress(s_.user);
        const bool cleared = erased && clearEeprom(&progress) == I2cResult::Success;
        bool reset = false;
        if (cleared) {
            advanceProgressAndWait();
            reset = writeDefaultFunctions(&progress) == I2cResult::Success;
            advanceProgressAndWait();
            resetChannelTable(s_.channels);
            resetChannelTable(s_.savedChannels);
            clearFunctionList(s_.functions);
            s_.refreshChannelList(true);
            advanceProgressAndWait();
        } else if (!erased) {
            s_.refreshChannelList(true);  // the list shows what is still learned
        }
        s_.user.closeProgress();
        if (reset) {
            WriteJournal(s_.journalFolder).finish(s_.interfaceSerial());  // nothing left to complete
            s_.message({194}, 113, Icon::Information);
        } else {
            s_.message({105}, 109, Icon::Error);
        }
        s_.clearKeyPanel();
        ConfigurationReader(s_).readFunctionList();
        s_.user.setWaitCursor(false);
    }
    s_.setTransceiverMode(Transceiver::Resting);
}

// Every erase command must be taken and the module must report no channel left.
bool FactoryResetFlow::eraseAllChannels() {
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (s_.transceiver.eraseAllChannels(s_.activeHandle) == I2cResult::Success &&
        s_.transceiver.readChannelBitmap(s_.activeHandle, occupied, count) == I2cResult::Success &&
        count == 0) {
        return true;
    }
    s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Kanäle nicht gelöscht"));
    return false;
}

void FactoryResetFlow::advanceProgressAndWait() {
    s_.user.stepProgressBy(20);
    s_.clock.sleepMs(250);
}

int FactoryResetFlow::clearEeprom(TransferProgress* progress) {
    const int result = VerifiedWrite(s_).eepromText(0x0000, QString(Eeprom::Size, u'0'), progress, 1);
    if (result != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Leerer Eeprom"));
    }
    return result;
}

int FactoryResetFlow::writeDefaultFunctions(TransferProgress* progress) {
    DaliFunctionTable defaults;
    loadDefaultFunctions(defaults, s_.language.id);
    WaitCursor waitCursor(s_.user);
    int result = writeFunctionCodes(defaults);
    if (result != I2cResult::Success) {
        return result;
    }
    const QString names = buildFunctionNamesText(defaults);
    if (s_.link.transferClassOf(s_.activeHandle) == TransferClass::None) {
        return result;  // pieces are skipped for such an interface, without a failure
    }
    return VerifiedWrite(s_).eepromText(0x1C00, names, progress, 0);
}

int FactoryResetFlow::writeFunctionCodes(const DaliFunctionTable& table) {
    const int result = VerifiedWrite(s_).bridgeBlock(buildBridgeBlock(table));
    if (result == I2cResult::AnswerShort) {
        s_.writeLog(QStringLiteral("Lesefehler"), QStringLiteral("Leere DALI Funktionen"));
    } else if (result != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Schreibfehler"), QStringLiteral("Leere DALI Funktionen"));
    }
    return result;
}

void FactoryResetFlow::cleanFunctionNames() {
    VerifiedWrite(s_).eepromText(0x1C00, QString(1024, u'0'), nullptr, 0);
    s_.fixedMessage(QStringLiteral("Fertig"), QStringLiteral("Leere Dali"), Icon::Information);
}
