#pragma once

#include <QString>

#include "gateway/SessionParts.h"

// Going online and offline: opening and choosing the interface, probing the bus, the first
// reading of the gateway, disconnecting, leaving the program, and the loss of the interface.
class ConnectionFlow : private SessionParts {
public:
    // How a connect ended: online; no interface to open (none attached, or no access to it);
    // several interfaces and none chosen; a gateway that did not answer or could not be read.
    enum class Connect { Online, NoInterface, NoChoice, Failed };

    explicit ConnectionFlow(GatewaySession& session) : SessionParts(session) {}

    Connect connectGateway();
    bool openGatewayInterface();
    // Success when the bridge, the EEPROM and the transceiver all answered; else the first
    // probe that failed.
    DeviceResult probeGatewayBus();
    // Success when the gateway was probed and read whole: it is online. Else the failure, told.
    DeviceResult probeAndInitialise();
    // The function names block before its ";END"; empty when there is none. Gives the read's
    // result (NotTransferred when the interface belongs to no transfer class).
    DeviceResult readNamesText(QString& names);
    void disconnectGateway();
    void resetToOffline();
    void setOnlineState();
    // Asks about unsaved changes (caption TextId::Exit) and closes the connection; false: stay.
    bool confirmLeave();
    // Closes the connection without a question: the module rests, I2C is switched off.
    void leave();
    void onDeviceChange();

private:
    // The interface in use is still among the attached ones.
    void closeAfterFailedConnect();
    // An earlier transfer or factory reset through this interface that did not finish: complete
    // it, discard it or leave it for the next connect, as the user chooses. True when one of this
    // gateway is left unfinished.
    bool offerToCompleteUnfinishedTransfer();
    // The first initialisation: the default function table for a gateway that has none; notes
    // function names that do not match the bridge's codes unless an unfinished write is left.
    DeviceResult initialiseFunctions(bool unfinishedLeft);
    // Function names that do not match the codes: told, with the factory reset and a snapshot
    // offered.
    void offerRepairOfMismatchedFunctions();
    // Changes kept when the interface was pulled: offered back on the same gateway.
    void offerUnsavedWork();

    bool functionsMismatch_ = false;
};
