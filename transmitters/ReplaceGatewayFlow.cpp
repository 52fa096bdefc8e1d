/*
 * Teaches the transmitters of a chosen configuration file into a gateway, writes the configuration
 * and compares a read-back with the file. The command loads the file and asks the user; run() then
 * goes through the file's channels, handing each free one to learnChannel(), which repeats the
 * learn dialog until there is a result or the user gives up. Both methods fill one Outcome, and
 * tellOutcome() turns it into the closing message. Receive mode is set again between learning and
 * writing, because a learning window that passes leaves the module resting.
 */
#include "transmitters/ReplaceGatewayFlow.h"

#include <algorithm>

#include "config/ConfigurationDifferences.h"
#include "config/ConfigurationFileCommands.h"
#include "config/ConfigurationReader.h"
#include "config/ConfigurationWriter.h"
#include "device/I2cResult.h"
#include "model/ChannelTable.h"
#include "transmitters/LearnSession.h"

using Icon = UserMessage::Icon;
using Buttons = UserMessage::Buttons;

void ReplaceGatewayFlow::replaceGatewayCommand() {
    if (!link_.hasInterface()) {
        messages_.show({TextId::NoConnection}, TextId::ErrorCaption, Icon::Error);
        return;
    }
    const std::optional<GatewayConfiguration> file = ConfigurationFileCommands(s_).chooseAndLoad();
    if (!file) {
        return;
    }
    if (messages_.ask(messages_.text(TextId::ReplaceQuestion).arg(file->channels.size()),
                      TextId::ReplaceGatewayCaption, Buttons::OkCancel) != UserAnswer::Ok) {
        return;
    }
    run(*file);
}

// Each channelNumber in the file must lie in 1..ChannelCount: it indexes the occupancy array and
// the model's table as number - 1, with no range check here.
ReplaceGatewayFlow::Outcome ReplaceGatewayFlow::run(const GatewayConfiguration& file) {
    Outcome outcome;
    messages_.log(QStringLiteral("Aufruf"), QStringLiteral("Gateway ersetzen"));
    s_.keepSnapshot();
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    std::array<int, Transceiver::ChannelCount> occupied{};
    int count = 0;
    // It decides which channels are learned into: read until two reads agree.
    if (const DeviceResult read = link_.transceiver().readConfirmedChannelBitmap(occupied, count);
        !read.ok()) {
        // This is the only message for a failed bitmap read: the return skips tellOutcome(), and
        // the Outcome keeps its defaults, nothing learned and nothing written.
        messages_.showFailure({TextId::ReadError}, TextId::ErrorCaption, Icon::Error, read);
        ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
        return outcome;
    }
    const int total = static_cast<int>(file.channels.size());
    for (int i = 0; i < total; ++i) {
        const ConfiguredChannel& channel = file.channels[static_cast<std::size_t>(i)];
        // The loop runs on after a cancel so that the rest of the file is recorded too. With
        // channels 3, 5 and 7 and a cancel at 5, learned holds 3 and notAsked ends as 5, 7.
        if (outcome.cancelled) {
            outcome.notAsked.push_back(channel.channelNumber);
            continue;
        }
        // Because occupied channels are passed over without a dialog, running the assistant again
        // after a cancel asks only for the channels still free.
        if (occupied[static_cast<std::size_t>(channel.channelNumber - 1)] != 0) {
            outcome.learned.push_back(channel.channelNumber);  // learned before: kept
            continue;
        }
        // The position counts all channels of the file, kept ones included: if the first two of
        // five were learned before, the first prompt says 3 of 5.
        outcome.cancelled = !learnChannel(channel, i + 1, total, outcome);
        if (outcome.cancelled) {
            outcome.notAsked.push_back(channel.channelNumber);
        }
    }
    // What was learned gets its names, key codes and the function table, cancelled or not.
    ignoreResult(s_.setTransceiverMode(Transceiver::Receive), "the mode write logs its failure");
    for (int number : outcome.learned) {
        ChannelRecord& record = model_.channels[static_cast<std::size_t>(number - 1)];
        record.channelNumber = number;
    }
    // A free channel is written as a read leaves it: number 0.
    for (std::size_t index = 0; index < model_.channels.size(); ++index) {
        ChannelRecord& record = model_.channels[index];
        // A record counts as in use when its number is its index + 1, so index 4 must hold 5. The
        // loop above has to run first, or a channel learned just now would be set to 0 here.
        if (record.channelNumber != static_cast<int>(index) + 1) {
            record.channelNumber = 0;
        }
    }
    ignoreResult(s_.refreshChannelList(true), "the list read shows its failure");
    takeConfiguration(model_, file, messages_.text(TextId::FunctionNotAssigned));
    outcome.writeResult = ConfigurationWriter(s_).writeConfiguration();
    outcome.written = outcome.writeResult.ok();
    if (outcome.written) {
        saveSnapshot(model_.channels, model_.savedChannels);
        model_.savedFunctionTable = model_.functionTable;
        model_.savedFunctions = model_.functions;
        // Read back as a connect reads, and compared with the file.
        ConfigurationReader reader(s_);
        // Both tables are emptied so that the comparison below judges what this read brings in,
        // not the values left from the write.
        resetChannelTable(model_.channels);
        resetChannelTable(model_.savedChannels);
        // A gateway with no transmitter learned has no channel to read: that is no failure.
        ignoreResult(reader.readConfiguration(), "judged by failed(): no channel to read is no failure");
        const bool read = !reader.failed() && reader.readFunctionList() == I2cResult::Success;
        const GatewayConfiguration now = s_.configuration(false);
        outcome.checked = read && now.functions == model_.functionTable;
        // These numbers all come from the file's own channels, so the file has an entry for each.
        // The gateway's side may be null when the read brought no such channel, and that counts as
        // a difference. One mismatch keeps checked false for the rest of the loop.
        for (int number : outcome.learned) {
            const ConfiguredChannel* there = now.channel(number);
            outcome.checked = outcome.checked && there && *there == *file.channel(number);
        }
        if (!read) {
            outcome.differences << messages_.text(TextId::ReadError);
        } else if (!outcome.checked) {
            // What was meant to be written: the file's learned channels and its function table.
            GatewayConfiguration meant = file;
            meant.functions = model_.functionTable;
            // Without this, each skipped transmitter would be reported as a difference. With 1, 2
            // and 3 in the file and only 1 and 3 learned, channel 2 is dropped before comparing.
            std::erase_if(meant.channels, [&](const ConfiguredChannel& channel) {
                return std::find(outcome.learned.begin(), outcome.learned.end(), channel.channelNumber) ==
                       outcome.learned.end();
            });
            const ConfigurationDifferences differences = compareConfigurations(now, meant);
            outcome.differences = differences.describe(now, meant, s_.texts());
        }
        ignoreResult(s_.refreshChannelList(true), "the list read shows its failure");
    }
    s_.clearKeyPanel();
    user_.showFunctionList(model_.functions);
    ignoreResult(s_.setTransceiverMode(Transceiver::Resting), "the mode write logs its failure");
    tellOutcome(outcome, total);
    return outcome;
}

// True means go on with the next channel, whether this one was learned, already known or skipped.
bool ReplaceGatewayFlow::learnChannel(const ConfiguredChannel& channel, int position, int count,
                                      Outcome& outcome) {
    for (;;) {
        // A new session for each try starts with its tick count at zero, so timedOut() below
        // speaks of this try alone.
        LearnSession learn(s_);
        // The session counts channels from 0, and a value of 0 or more makes it skip its search
        // for the first free channel.
        learn.setChannel(channel.channelNumber - 1);
        learn.setTellsTimeOut(false);  // the question below says it
        learn.setPrompt(
            messages_.text(TextId::ReplacePressKey).arg(channel.transmitterName).arg(position).arg(count));
        const LearnResult result = user_.runLearnDialog(learn);
        if (result == LearnSession::Learned) {
            outcome.learned.push_back(channel.channelNumber);
            return true;
        }
        if (result == LearnSession::AlreadyKnown) {
            messages_.show({TextId::AlreadyKnown}, TextId::NoteCaption, Icon::Error);
            outcome.notLearned.push_back(channel.channelNumber);
            return true;
        }
        // The window passed without a key, or the user cancelled: again, skip, or end.
        const QString why = learn.timedOut()
                                ? messages_.text(TextId::ReplaceTimedOut)
                                      .arg(LearnSession::MaxTicks * LearnSession::TickMs / 1000)
                                      .arg(channel.transmitterName)
                                : messages_.text(TextId::ReplaceLearnCancelled).arg(channel.transmitterName);
        // A passed window and a user's cancel both arrive as Cancelled. The tick that finds the
        // count at 100 raises it to 101, which timedOut() reports; a dialog closed before that
        // stays at 100 or less. With 100 ms ticks the text names 100 * 100 / 1000 = 10 seconds.
        const UserAnswer answer = askRetry(why);
        if (answer == UserAnswer::Yes) {
            continue;
        }
        if (answer == UserAnswer::No) {
            outcome.notLearned.push_back(channel.channelNumber);
            return true;
        }
        // The channel is not recorded here: run() adds it to notAsked when it sees false.
        return false;
    }
}

UserAnswer ReplaceGatewayFlow::askRetry(const QString& why) {
    return messages_.ask(why + QStringLiteral("\n\n") + messages_.text(TextId::ReplaceRetryChoices),
                         TextId::ReplaceGatewayCaption, Buttons::YesNoCancel);
}

namespace {

QString channelNumbers(const std::vector<int>& numbers) {
    QStringList texts;
    for (int number : numbers) {
        // Two digits, filled with zeros: 3 and 12 become "03, 12".
        texts << QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
    }
    return texts.join(QStringLiteral(", "));
}

}  // namespace

// One message that says one thing: all written and checked; or written and checked, but not all
// learned; or written, but read back different; or not written. Each says what to do next.
void ReplaceGatewayFlow::tellOutcome(const Outcome& outcome, int count) {
    QStringList paragraphs;
    if (outcome.cancelled) {
        paragraphs << messages_.text(TextId::ReplaceCancelled);
    }
    // Includes channels that were occupied before the run, since run() lists them as learned too.
    const auto learned = static_cast<int>(outcome.learned.size());
    if (!outcome.written) {
        paragraphs << messages_.text(TextId::ReplaceWriteFailed).arg(learned).arg(count);
    } else if (!outcome.checked) {
        paragraphs << messages_.text(TextId::ReplaceCheckDiffers)
                          .arg(learned)
                          .arg(count)
                          .arg(outcome.differences.join(u'\n'));
    } else {
        paragraphs << messages_.text(TextId::ReplaceSummary).arg(learned).arg(count);
    }
    // Skipped and never-asked channels are told as one list, sorted because the two parts are
    // simply joined.
    std::vector<int> missing = outcome.notLearned;
    missing.insert(missing.end(), outcome.notAsked.begin(), outcome.notAsked.end());
    std::sort(missing.begin(), missing.end());
    if (!missing.empty()) {
        paragraphs << messages_.text(TextId::ReplaceNotLearned).arg(channelNumbers(missing)) +
                          QStringLiteral(" ") + messages_.text(TextId::ReplaceLearnLater);
    }
    const bool fine = outcome.written && outcome.checked;
    // A skipped transmitter alone gives a warning; a failed write or check gives an error even
    // when all were learned.
    const Icon icon = !fine ? Icon::Error : missing.empty() ? Icon::Information : Icon::Warning;
    messages_.showFixed(paragraphs.join(QStringLiteral("\n\n")),
                        messages_.text(fine ? TextId::ReplaceGatewayCaption : TextId::ErrorCaption), icon,
                        outcome.written ? QString() : messages_.details(outcome.writeResult));
}
