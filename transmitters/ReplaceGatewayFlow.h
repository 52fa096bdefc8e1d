#pragma once

#include <vector>

#include "gateway/SessionParts.h"
#include "model/GatewayConfiguration.h"

// The assistant for a new or reset gateway: it teaches each transmitter of a configuration file
// into the channel the file gives it, in channel order, then writes the names, key codes and the
// function table and reads them back to check them. A transmitter whose learning window passes
// without a key, or whose learning the user cancels, may be tried again, skipped, or end the
// assistant. Ended part-way, it writes what was learned until then, so that the gateway is
// consistent. Its last message says what was written and checked, or what differs and what to do.
class ReplaceGatewayFlow : private SessionParts {
public:
    struct Outcome {
        std::vector<int> learned;     // channel numbers learned now or before
        std::vector<int> notLearned;  // skipped, timed out or known in another channel
        std::vector<int> notAsked;    // when cancelled: the one cancelled at and those after it
        bool cancelled = false;
        bool written = false;
        DeviceResult writeResult = I2cResult::NotTransferred;  // what the write came to
        bool checked = false;                                  // read back equal to the file
        QStringList differences;  // when not checked: what the gateway holds against the file
    };

    explicit ReplaceGatewayFlow(GatewaySession& session) : SessionParts(session) {}

    // The window's command: a file chosen, the user asked, the assistant run.
    void replaceGatewayCommand();
    Outcome run(const GatewayConfiguration& file);

private:
    // Learns one transmitter; false when the user ends the assistant.
    bool learnChannel(const ConfiguredChannel& channel, int position, int count, Outcome& outcome);
    // Asks after a learning that gave no transmitter: Yes tries again, No skips, Cancel ends.
    UserAnswer askRetry(const QString& why);
    void tellOutcome(const Outcome& outcome, int count);
};
