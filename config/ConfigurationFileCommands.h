#pragma once

#include <QString>
#include <optional>

#include "gateway/SessionParts.h"
#include "model/GatewayConfiguration.h"

// The main window's configuration files: save what the window shows, and take a file or a
// snapshot into the window as unsaved changes, after showing what would change.
class ConfigurationFileCommands : private SessionParts {
public:
    explicit ConfigurationFileCommands(GatewaySession& session) : SessionParts(session) {}

    void saveConfigurationCommand();
    void loadConfigurationCommand();
    void restoreSnapshotCommand();
    // A configuration file the user chooses, read; none when cancelled or unusable (told).
    std::optional<GatewayConfiguration> chooseAndLoad();
    // Shows what the configuration would change and, when the user agrees, takes it into the
    // window. True when it was taken. The question's %1 is the list of changes.
    bool offerConfiguration(const GatewayConfiguration& file,
                            TextId question = TextId::TakeConfigurationQuestion);
    // Changes kept from a pulled cable, shown as a file would be: Yes takes them back, No
    // discards them, Cancel (the safe default) keeps them for the next connect.
    UserAnswer offerKeptWork(const GatewayConfiguration& kept);

private:
    void take(const GatewayConfiguration& file);
};
