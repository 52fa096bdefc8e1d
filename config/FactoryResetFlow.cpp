#include "config/FactoryResetFlow.h"

#include "config/ConfigurationReader.h"
#include "device/EepromMap.h"
#include "gateway/VerifiedWrite.h"
#include "gateway/WriteJournal.h"
#include "model/ChannelTable.h"
#include "model/FunctionNamesBlock.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

void FactoryResetFlow::factoryReset() {
    s_.setTransceiverMode(Transceiver::Receive);
    if (messages_.show({TextId::FactoryResetQuestion}, TextId::NoteCaption, Icon::Question,
                       Buttons::OkCancel) == UserAnswer::Ok) {
        messages_.log(QStringLiteral("Aufruf"), QStringLiteral("Werkseinstellungen"));
        s_.keepSnapshot();
        user_.setWaitCursor(true);
        Progress& progress = s_.progressWindow(TextId::Writing);
        // One bar: the erase, each 32-byte piece of the cleared EEPROM, the function codes, each
        // piece of the default function names, and the three pauses.
        constexpr int Piece = EepromMap::PieceSize;
        const int names = static_cast<int>(defaultFunctionNames().size() + Piece - 1) / Piece;
        progress.begin(1 + EepromMap::Size / Piece + 1 + names + 3);
        // The names are only cleared once no transmitter is left that they belong to.
        const bool erased = eraseAllChannels();
        progress.step();
        const bool cleared = erased && clearEeprom(&progress).ok();
        bool reset = false;
        if (cleared) {
            advanceProgressAndWait(progress);
            reset = writeDefaultFunctions(&progress).ok();
            advanceProgressAndWait(progress);
            resetChannelTable(model_.channels);
            resetChannelTable(model_.savedChannels);
            clearFunctionList(model_.functions);
            s_.refreshChannelList(true);
            advanceProgressAndWait(progress);
        } else if (!erased) {
            s_.refreshChannelList(true);  // the list shows what is still learned
        }
        progress.end();
        if (reset) {
            WriteJournal(s_.settingsFolder()).finish(s_.interfaceSerial());  // nothing left to complete
            messages_.show({TextId::FactorySettingsRestored}, TextId::NoteCaption, Icon::Information);
        } else {
            messages_.show({TextId::ErrorOccurred}, TextId::ErrorCaption, Icon::Error);
        }
        s_.clearKeyPanel();
        ConfigurationReader(s_).readFunctionList();
        user_.setWaitCursor(false);
    }
    s_.setTransceiverMode(Transceiver::Resting);
}

// Every erase command must be taken and the module must report no channel left.
bool FactoryResetFlow::eraseAllChannels() {
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    s_.image().forgetKeyBytes();
    if (link_.transceiver().eraseAllChannels().ok() &&
        link_.transceiver().readChannelBitmap(occupied, count).ok() && count == 0) {
        return true;
    }
    messages_.log(QStringLiteral("Fehler"), QStringLiteral("Kanäle nicht gelöscht"));
    return false;
}

void FactoryResetFlow::advanceProgressAndWait(Progress& progress) {
    progress.step();
    link_.clock().sleepMs(Waits::FactoryResetStepMs);
}

DeviceResult FactoryResetFlow::clearEeprom(Progress* progress) {
    const DeviceResult result = VerifiedWrite(s_).eepromText(
        EepromMap::Whole.start, QString(EepromMap::Whole.size(), u'0'), progress, Waits::ClearPiecePauseMs);
    if (!result.ok()) {
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Leerer Eeprom"));
    }
    return result;
}

DaliFunctionTable FactoryResetFlow::defaultFunctions() const {
    DaliFunctionTable defaults;
    loadDefaultFunctions(defaults, s_.texts().language().id);
    return defaults;
}

QString FactoryResetFlow::defaultFunctionNames() const {
    return buildFunctionNamesText(defaultFunctions());
}

DeviceResult FactoryResetFlow::writeDefaultFunctions(Progress* progress) {
    const DaliFunctionTable defaults = defaultFunctions();
    WaitCursor waitCursor(user_);
    const DeviceResult result = writeFunctionCodes(defaults);
    if (progress) {
        progress->step();
    }
    if (!result.ok()) {
        return result;
    }
    const QString names = buildFunctionNamesText(defaults);
    if (link_.i2c().transferClassOf() == TransferClass::None) {
        return result;  // pieces are skipped for such an interface, without a failure
    }
    return VerifiedWrite(s_).eepromText(EepromMap::FunctionNames.start, names, progress);
}

DeviceResult FactoryResetFlow::writeFunctionCodes(const DaliFunctionTable& table) {
    const DeviceResult result = VerifiedWrite(s_).bridgeBlock(buildBridgeBlock(table));
    if (result == I2cResult::AnswerShort) {
        messages_.log(QStringLiteral("Lesefehler"), QStringLiteral("Leere DALI Funktionen"));
    } else if (!result.ok()) {
        messages_.log(QStringLiteral("Schreibfehler"), QStringLiteral("Leere DALI Funktionen"));
    }
    return result;
}

void FactoryResetFlow::cleanFunctionNames() {
    VerifiedWrite(s_).eepromText(EepromMap::FunctionNames.start,
                                 QString(EepromMap::FunctionNames.size(), u'0'), nullptr);
    messages_.showFixed(QStringLiteral("Fertig"), QStringLiteral("Leere Dali"), Icon::Information);
}
