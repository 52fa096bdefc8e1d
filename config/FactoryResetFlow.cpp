#include "config/FactoryResetFlow.h"

#include "config/ConfigurationReader.h"
#include "device/I2cResult.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

void FactoryResetFlow::FactoryReset() {
    s_.SetTransceiverMode(Transceiver::Receive);
    if (s_.message({195}, 113, Icon::Question, Buttons::OkCancel) == UserAnswer::Ok) {
        s_.writeLog(QStringLiteral("Aufruf"), QStringLiteral("Werkseinstellungen"));
        s_.user.setWaitCursor(true);
        s_.user.openProgress({135, 134, s_.text(135), s_.text(134), 100});
        // The names are only cleared once no transmitter is left that they belong to.
        const bool erased = eraseAllChannels();
        s_.user.stepProgressBy(20);
        PortProgress progress(s_.user);
        const bool cleared = erased && ClearEeprom(&progress) == I2cResult::Success;
        bool reset = false;
        if (cleared) {
            advanceProgressAndWait();
            reset = WriteDefaultFunctions(&progress) == I2cResult::Success;
            advanceProgressAndWait();
            ResetChannelTable(s_.channels);
            ResetChannelTable(s_.savedChannels);
            ClearFunctionList(s_.functions);
            s_.RefreshChannelList(true);
            advanceProgressAndWait();
        } else if (!erased) {
            s_.RefreshChannelList(true);  // the list shows what is still learned
        }
        s_.user.closeProgress();
        if (reset) {
            WriteJournal(s_.journalFolder).finish(s_.interfaceSerial());  // nothing left to complete
            s_.message({194}, 113, Icon::Information);
        } else {
            s_.message({105}, 109, Icon::Error);
        }
        s_.ClearKeyPanel();
        ConfigurationReader(s_).ReadFunctionList();
        s_.user.setWaitCursor(false);
    }
    s_.SetTransceiverMode(Transceiver::Resting);
}

// Every erase command must be taken and the module must report no channel left.
bool FactoryResetFlow::eraseAllChannels() {
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    if (s_.transceiver.EraseAllChannels(s_.activeHandle) == I2cResult::Success &&
        s_.transceiver.ReadChannelBitmap(s_.activeHandle, occupied, count) == I2cResult::Success &&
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

int FactoryResetFlow::ClearEeprom(TransferProgress* progress) {
    const int result = VerifiedWrite(s_).eepromText(0x0000, QString(Eeprom::Size, u'0'), progress, 1);
    if (result != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Fehler"), QStringLiteral("Leerer Eeprom"));
    }
    return result;
}

int FactoryResetFlow::WriteDefaultFunctions(TransferProgress* progress) {
    DaliFunctionTable defaults;
    LoadDefaultFunctions(defaults, s_.language.id);
    WaitCursor waitCursor(s_.user);
    int result = WriteFunctionCodes(defaults);
    if (result != I2cResult::Success) {
        return result;
    }
    const QString names = BuildFunctionNamesText(defaults);
    if (s_.link.TransferClassOf(s_.activeHandle) == TransferClass::None) {
        return result;  // pieces are skipped for such an interface, without a failure
    }
    return VerifiedWrite(s_).eepromText(0x1C00, names, progress, 0);
}

int FactoryResetFlow::WriteFunctionCodes(const DaliFunctionTable& table) {
    const int result = VerifiedWrite(s_).bridgeBlock(BuildBridgeBlock(table));
    if (result == I2cResult::AnswerShort) {
        s_.writeLog(QStringLiteral("Lesefehler"), QStringLiteral("Leere DALI Funktionen"));
    } else if (result != I2cResult::Success) {
        s_.writeLog(QStringLiteral("Schreibfehler"), QStringLiteral("Leere DALI Funktionen"));
    }
    return result;
}

void FactoryResetFlow::CleanFunctionNames() {
    VerifiedWrite(s_).eepromText(0x1C00, QString(1024, u'0'), nullptr, 0);
    s_.fixedMessage(QStringLiteral("Fertig"), QStringLiteral("Leere Dali"), Icon::Information);
}
