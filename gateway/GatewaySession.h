#pragma once

#include <QString>
#include <optional>

#include "device/EepromMap.h"
#include "device/GatewayLink.h"
#include "gateway/GatewayImage.h"
#include "gateway/Messages.h"
#include "gateway/UserPort.h"
#include "model/ConfigurationModel.h"
#include "texts/LogFile.h"
#include "texts/Texts.h"

// What the main window keeps for the whole run and hands to every command: the link to the
// gateway, the configuration model, the texts, the log and the user port as separate pieces,
// and the few operations several commands share.
class GatewaySession {
public:
    GatewaySession(IowKit& kit, Clock& clock, UserPort& user, LogFile& log, const TextCatalog& catalog,
                   int languageId);
    GatewaySession(const GatewaySession&) = delete;
    GatewaySession& operator=(const GatewaySession&) = delete;

    GatewayLink& link() { return link_; }
    ConfigurationModel& model() { return model_; }
    const ConfigurationModel& model() const { return model_; }
    Texts& texts() { return texts_; }
    Messages& messages() { return messages_; }
    UserPort& user() { return user_; }
    LogFile& log() { return log_; }
    // What the connected gateway is known to hold; reads and verified writes keep it.
    GatewayImage& image() { return image_; }

    // The settings folder, where unfinished transfers and snapshots are kept; none kept when empty.
    const QString& settingsFolder() const { return settingsFolder_; }
    void setSettingsFolder(const QString& folder) { settingsFolder_ = folder; }
    // The serial number of the interface in use; once it is pulled, that of the one last in use,
    // so that what is kept for it on its loss is found again at the next connect.
    QString interfaceSerial();
    // The configuration as it stands or as last read or written, with the interface in use,
    // the language, the time and the program's version.
    GatewayConfiguration configuration(bool saved);
    // Keeps the configuration as last read among the snapshots, before a write changes the
    // gateway; a snapshot that cannot be kept is logged.
    void keepSnapshot();

    // Whether a connect offers back the changes kept when the interface was pulled: the window
    // does, a command line that came to do one thing leaves them for the window.
    bool offersUnsavedWork() const { return offersUnsavedWork_; }
    void setOffersUnsavedWork(bool on) { offersUnsavedWork_ = on; }

    // The function table a functions window meant to write when its write was cut short; the
    // window shows it again when opened, so that its next write completes the cut one. Only for
    // the gateway connected now.
    const std::optional<DaliFunctionTable>& unfinishedFunctionTable() const {
        return unfinishedFunctionTable_;
    }
    void setUnfinishedFunctionTable(std::optional<DaliFunctionTable> table) {
        unfinishedFunctionTable_ = std::move(table);
    }

    // The progress window with the caption "please wait" and the message.
    Progress& progressWindow(TextId message) {
        return user_.progressWindow(
            {TextId::PleaseWait, message, texts_.text(TextId::PleaseWait), texts_.text(message)});
    }

    // Writes the mode register and waits 100 ms (1000 ms for mode 0); a failure is only logged.
    DeviceResult setTransceiverMode(Transceiver::Mode mode);
    // Writes the mode register without the wait, where nothing follows that needs the mode; a
    // failure is only logged, as above.
    DeviceResult writeTransceiverMode(Transceiver::Mode mode);
    // Reads the channel's key bytes into its record; a failure is logged and shown.
    DeviceResult readChannelKeyBytes(int channelIndex);
    // Rebuilds the list from the transceiver's occupied channels, the module listening (set unless
    // the fast timing knows it listens already); tells NoTransmittersFound when none and not quiet.
    // Gives the occupancy read's result (ReadError is shown when it failed).
    DeviceResult refreshChannelList(bool quiet);
    // Puts the model back and shows it as it was, the selected row included.
    void restoreModel(const ConfigurationModel& saved);
    // No row selected, no current channel, the key panel emptied and disabled.
    void clearKeyPanel();
    // Selects a row of the list: it becomes the selected row and its channel the current one.
    void selectRow(int row);
    // The user selected the row in the list, which shows it already: it becomes the selected row
    // and its channel the current one.
    void takeSelection(int row);
    // No row is selected; the current channel stays (a new list is coming).
    void forgetSelectedRow();
    // Selects the row of the channel (index 0..31), or the first row when it is not listed; the
    // channel becomes the current one either way.
    void selectChannel(int channel);
    // The selection and the current channel: this session is their one writer.
    int selectedRow() const { return model_.selectedRow; }
    int currentChannel() const { return model_.currentChannel; }

    // EEPROM transfers in the form of the interface's transfer class. For an interface of
    // neither class nothing is transferred and the result is NotTransferred.
    DeviceResult readEepromRange(std::uint8_t startPage, Progress* progress, int length, QString& text);
    // A names block of the memory map, read whole. The bus has no checksum: a block that is not as
    // this program writes it (a misread byte, or a misread address that read another place) is
    // read again and taken only when a read is well formed or two in a row agree; reads that keep
    // disagreeing fail with FailureCause::ReadsDisagree, so that no misread decides what is shown
    // or written.
    DeviceResult readNamesBlock(const EepromMap::Block& block, Progress* progress, QString& text);
    static constexpr int MaxNamesBlockReads = 3;
    DeviceResult writeEepromPiece(int address, const QString& piece, Progress* progress);

    // The EEPROM's timing: fast (waiting for its acknowledge after a write) unless the setting
    // forces the fixed waits or the fast timing failed twice in a row in this run.
    void setFixedTimingForced(bool on) { fixedTimingForced_ = on; }
    bool fixedTimingForced() const { return fixedTimingForced_; }
    bool usesFastTiming() const { return !fixedTimingForced_ && !fastTimingFailed_; }
    // After a failure the fixed waits might have met: fixed for the rest of the run, logged once
    // with the failure's cause.
    void fallBackToFixedTiming(const DeviceResult& failure = I2cResult::Success);
    // A write with the fast timing failed or read back differently. One such failure may be a
    // lost report or a late answer and is tried again fast; the second in a row falls back.
    void fastTimingMissed(const DeviceResult& failure);
    // A write with the fast timing was read back as meant: the failures before it were single.
    void fastTimingHeld() { fastTimingMisses_ = 0; }
    // Failures in a row after which the fast timing is given up.
    static constexpr int FastTimingMissesAllowed = 2;

private:
    // Logs a failed mode write with the one text for it.
    DeviceResult logModeFailure(const DeviceResult& result);

    UserPort& user_;
    LogFile& log_;
    Texts texts_;
    Messages messages_;
    GatewayLink link_;
    ConfigurationModel model_;
    GatewayImage image_;
    QString settingsFolder_;
    QString lastInterfaceSerial_;
    bool offersUnsavedWork_ = true;
    std::optional<DaliFunctionTable> unfinishedFunctionTable_;
    bool fixedTimingForced_ = false;
    bool fastTimingFailed_ = false;
    int fastTimingMisses_ = 0;
};

// Wait cursor for a scope.
class WaitCursor {
public:
    explicit WaitCursor(UserPort& user) : user_(user) { user_.setWaitCursor(true); }
    ~WaitCursor() { user_.setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    UserPort& user_;
};
