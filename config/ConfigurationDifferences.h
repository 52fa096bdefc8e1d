#pragma once

#include <QStringList>
#include <vector>

#include "model/ConfigurationModel.h"
#include "model/GatewayConfiguration.h"
#include "texts/Texts.h"

// What taking a configuration file would change in the window, channel by channel.
struct ConfigurationDifferences {
    struct Channel {
        int channelNumber = 0;
        bool transmitterName = false;
        bool keyNames = false;
        bool keyCodes = false;
    };
    std::vector<Channel> changedChannels;  // learned here and in the file, with other names or codes
    std::vector<int> changedFunctions;     // function numbers 1..8 whose name or code bytes differ
    std::vector<int> notLearned;           // in the file, but not learned on this gateway
    std::vector<int> notInFile;            // learned on this gateway, but not in the file

    // Nothing the window would take: no changed channel and no changed function.
    bool nothingToTake() const { return changedChannels.empty() && changedFunctions.empty(); }
    // One line a difference, in the language of the texts, each naming the value shown and the
    // file's value: a transmitter name, a key's name, a key's function, a function's name and codes.
    // `shown` and `file` are the configurations these differences were found between.
    QStringList describe(const GatewayConfiguration& shown, const GatewayConfiguration& file,
                         const Texts& texts) const;
};

ConfigurationDifferences compareConfigurations(const GatewayConfiguration& shown,
                                               const GatewayConfiguration& file);

// Takes the file's names, key codes and function table into the model as unsaved changes, for
// the channels learned on both sides only: a channel the gateway has not learned is never made up.
void takeConfiguration(ConfigurationModel& model, const GatewayConfiguration& file,
                       const QString& notAssignedText);
