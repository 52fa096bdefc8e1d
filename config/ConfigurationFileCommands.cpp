/*
 * Saves and loads configuration files, restores snapshots and offers work that was kept. A loaded
 * file or snapshot goes through offerConfiguration, which compares it with the configuration shown
 * and asks before changing anything; kept work has its own question with three answers. Once
 * accepted, both go to take, which alters the model and then renews the views. A cancelled choice
 * ends a command without a message.
 */
#include "config/ConfigurationFileCommands.h"

#include "config/ConfigurationDifferences.h"
#include "gateway/ConfigurationSnapshots.h"
#include "model/ConfigurationFile.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

namespace {

QString problemText(const Messages& messages, const ConfigurationFileProblem& problem, const QString& path) {
    return problem.describe(messages.text(problem.text), path);
}

// The first transmitters' names, enough to recognise a gateway by.
QString transmitterNames(const GatewayConfiguration& configuration) {
    constexpr std::size_t Shown = 3;
    QStringList names;
    // Stops at three names or at the end of a shorter list; five channels give three names
    // followed by an ellipsis.
    for (std::size_t i = 0; i < configuration.channels.size() && i < Shown; ++i) {
        names << configuration.channels[i].transmitterName;
    }
    return names.join(QStringLiteral(", ")) +
           (configuration.channels.size() > Shown ? QStringLiteral(", …") : QString());
}

}  // namespace

void ConfigurationFileCommands::saveConfigurationCommand() {
    const std::optional<QString> path = user_.chooseConfigurationFile(true, s_.settingsFolder());
    if (!path) {
        return;
    }
    ConfigurationFileProblem problem;
    if (ConfigurationFile::save(*path, s_.configuration(false), problem)) {
        messages_.showFixed(messages_.text(TextId::ConfigurationSaved).arg(*path),
                            messages_.text(TextId::NoteCaption), Icon::Information);
    } else {
        messages_.log(QStringLiteral("Fehler"), QStringLiteral("Konfiguration nicht gespeichert"));
        messages_.showFixed(problemText(messages_, problem, *path), messages_.text(TextId::ErrorCaption),
                            Icon::Error);
    }
}

// An empty result means either a cancelled dialog or a failed load. The failure has already been
// shown here, so the caller just stops.
std::optional<GatewayConfiguration> ConfigurationFileCommands::chooseAndLoad() {
    const std::optional<QString> path = user_.chooseConfigurationFile(false, s_.settingsFolder());
    if (!path) {
        return std::nullopt;
    }
    ConfigurationFileProblem problem;
    std::optional<GatewayConfiguration> file = ConfigurationFile::load(*path, problem);
    if (!file) {
        messages_.showFixed(problemText(messages_, problem, *path), messages_.text(TextId::ErrorCaption),
                            Icon::Error);
    }
    return file;
}

void ConfigurationFileCommands::loadConfigurationCommand() {
    if (const std::optional<GatewayConfiguration> file = chooseAndLoad()) {
        offerConfiguration(*file);
    }
}

void ConfigurationFileCommands::restoreSnapshotCommand() {
    const std::vector<ConfigurationSnapshots::Entry> entries =
        ConfigurationSnapshots(s_.settingsFolder()).list();
    if (entries.empty()) {
        messages_.show({TextId::NoSnapshots}, TextId::NoteCaption, Icon::Information);
        return;
    }
    // Each snapshot says which gateway it is of; those of a gateway with other transmitters
    // than the connected one are marked, and taking one asks first.
    const GatewayConfiguration connected = s_.configuration(true);
    // lines and snapshots grow together, and a file that does not load is in neither. The chosen
    // row is therefore an index into snapshots, not into entries: if the second of three files
    // fails, row 1 is the third file.
    QStringList lines;
    std::vector<GatewayConfiguration> snapshots;
    for (const ConfigurationSnapshots::Entry& entry : entries) {
        ConfigurationFileProblem problem;
        if (const std::optional<GatewayConfiguration> snapshot =
                ConfigurationFile::load(entry.path, problem)) {
            QString line = messages_.text(TextId::SnapshotSummary)
                               .arg(entry.saved.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                               .arg(snapshot->channels.size())
                               .arg(transmitterNames(*snapshot));
            if (!snapshot->sameTransmitters(connected)) {
                line += messages_.text(TextId::SnapshotOtherGateway);
            }
            lines << line;
            snapshots.push_back(*snapshot);
        }
    }
    const std::optional<int> chosen = user_.chooseEntry(messages_.text(TextId::SnapshotsCaption), lines);
    // The port may give no choice, as the command line's does, or a number outside the list;
    // either way nothing changes.
    if (!chosen || *chosen < 0 || *chosen >= static_cast<int>(snapshots.size())) {
        return;
    }
    const GatewayConfiguration& snapshot = snapshots[static_cast<std::size_t>(*chosen)];
    if (!snapshot.sameTransmitters(connected) &&
        messages_.show({TextId::SnapshotOfOtherGatewayQuestion}, TextId::ContinueCaption, Icon::Question,
                       Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    offerConfiguration(snapshot);
}

bool ConfigurationFileCommands::offerConfiguration(const GatewayConfiguration& file, TextId question) {
    const GatewayConfiguration shown = s_.configuration(false);
    const ConfigurationDifferences differences = compareConfigurations(shown, file);
    const QStringList lines = differences.describe(shown, file, s_.texts());
    if (differences.nothingToTake()) {
        QString text = messages_.text(TextId::NothingToTake);
        // There can be lines although nothing can be taken, since channels learned on one side
        // only are described but do not count. A file that differs only by an extra channel 5
        // gives one line and no question.
        if (!lines.isEmpty()) {
            text += QStringLiteral("\n\n") + lines.join(u'\n');
        }
        messages_.showFixed(text, messages_.text(TextId::NoteCaption), Icon::Information);
        return false;
    }
    if (messages_.ask(messages_.text(question).arg(lines.join(u'\n')), TextId::ContinueCaption,
                      Buttons::OkCancel) != UserAnswer::Ok) {
        return false;
    }
    take(file);
    return true;
}

// Only Yes changes anything here. No and Cancel go back to the caller, which learns from the
// answer whether the user chose to discard the work or to decide later.
UserAnswer ConfigurationFileCommands::offerKeptWork(const GatewayConfiguration& kept) {
    const GatewayConfiguration shown = s_.configuration(false);
    // Built field by field to carry its own button texts: Yes, No and Cancel stand for take back,
    // discard and later.
    UserMessage question;
    question.text =
        messages_.text(TextId::UnsavedWorkFound)
            .arg(compareConfigurations(shown, kept).describe(shown, kept, s_.texts()).join(u'\n'));
    question.captionId = TextId::ContinueCaption;
    question.caption = messages_.text(TextId::ContinueCaption);
    question.icon = Icon::Question;
    question.buttons = Buttons::YesNoCancel;
    question.yesText = messages_.text(TextId::TakeBackButton);
    question.noText = messages_.text(TextId::DiscardButton);
    question.cancelText = messages_.text(TextId::LaterButton);
    const UserAnswer answer = user_.showMessage(question);
    if (answer == UserAnswer::Yes) {
        take(kept);
    }
    return answer;
}

void ConfigurationFileCommands::take(const GatewayConfiguration& file) {
    // The model changes first because the function list passed on next is part of it; the other
    // order would show the old functions.
    takeConfiguration(model_, file, messages_.text(TextId::FunctionNotAssigned));
    user_.showFunctionList(model_.functions);
    // A failed refresh does not undo the take: the model already holds the new values, and the key
    // panel is still cleared.
    ignoreResult(s_.refreshChannelList(true), "the list read shows its failure");
    s_.clearKeyPanel();
}
