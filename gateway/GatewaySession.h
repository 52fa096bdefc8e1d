#pragma once

#include <QString>
#include <vector>

#include "device/Clock.h"
#include "device/DaliBridge.h"
#include "device/Eeprom.h"
#include "device/I2cLink.h"
#include "device/IowKit.h"
#include "device/Transceiver.h"
#include "gateway/UserPort.h"
#include "model/ChannelRecord.h"
#include "model/FunctionList.h"
#include "texts/Language.h"
#include "texts/LogFile.h"
#include "texts/TextCatalog.h"

// Everything a read replaces, kept so that a failed read can put it back.
struct ModelState {
    ChannelTable channels;
    ChannelTable savedChannels;
    FunctionList functions;
    FunctionList savedFunctions;
    std::vector<ChannelRow> listRows;
    int selectedRow = -1;
    int currentChannel = -1;
};

// What the main window holds for the whole run: the connection handles, the device link, the
// channel tables and function lists, the language and the log; and the small operations every
// command shares (texts, messages, log entries, the transceiver mode, key bytes, the list).
class GatewaySession {
public:
    GatewaySession(IowKit& kit, Clock& clock, UserPort& user, LogFile& log, const TextCatalog& texts);

    IowKit& kit;
    Clock& clock;
    UserPort& user;
    LogFile& log;
    const TextCatalog& texts;
    I2cLink link;
    Transceiver transceiver;
    Eeprom eeprom;
    DaliBridge bridge;

    IowHandle openedHandle;
    IowHandle activeHandle;
    int presence = 0;  // bus presence bits of the last probe: 1 bridge, 2 EEPROM, 4 transceiver
    // Where unfinished transfers are kept (the settings folder); none kept when empty.
    QString journalFolder;

    ChannelTable channels;
    ChannelTable savedChannels;
    FunctionList functions;
    FunctionList savedFunctions;
    std::vector<ChannelRow> listRows;  // the channel list as last shown
    int selectedRow = -1;
    int currentChannel = 0;
    Language language;

    QString text(int number) const { return texts.lookup(number, language.fileName); }
    // A message made of texts by number, shown one after the other, and a caption by number.
    UserAnswer message(std::vector<int> textIds, int captionId, UserMessage::Icon icon,
                       UserMessage::Buttons buttons = UserMessage::Buttons::Ok);
    // A message with fixed texts that are not looked up.
    UserAnswer fixedMessage(const QString& text, const QString& caption, UserMessage::Icon icon);
    void writeLog(const QString& title, const QString& text) { log.writeEntry(title, text); }
    void setLanguage(int languageId) { language = Language::forId(languageId); }
    // The serial number of the interface in use.
    QString interfaceSerial() { return QString::fromStdString(kit.serialNumber(activeHandle)); }

    // Writes the mode register and waits 100 ms (1000 ms for mode 0); a failure is only logged.
    int setTransceiverMode(int mode);
    // Reads the channel's key bytes into its record; a failure is logged and shown.
    int readChannelKeyBytes(int channelIndex);
    // Rebuilds the list from the transceiver's occupied channels; 127 when none and not quiet.
    // Gives the occupancy read's result (107 is shown when it failed).
    int refreshChannelList(bool quiet);
    ModelState modelState() const;
    // Puts the model back and shows it as it was, the selected row included.
    void restoreModelState(const ModelState& state);
    // No row selected, no current channel, the key panel emptied and disabled.
    void clearKeyPanel();
    // Selects a row of the list: it becomes the selected row and its channel the current one.
    void selectRow(int row);

    // EEPROM transfers in the form of the active interface's transfer class. For an interface of
    // neither class nothing is transferred and the result is 0.
    int readEepromRange(std::uint8_t startPage, TransferProgress* progress, int length, QString& text);
    int writeEepromPiece(int address, const QString& piece, TransferProgress* progress);
};

// Forwards the progress messages of a transfer to the progress window.
class PortProgress : public TransferProgress {
public:
    explicit PortProgress(UserPort& user) : user_(user) {}
    void progressMessage(int code, int value) override;

private:
    UserPort& user_;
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
