/*
 * Compares the configuration on show with one from a file, puts the differences into words and
 * takes the file's values into the model. compareConfigurations records only numbers and flags, so
 * describe needs the same two configurations again to look the values up. Channels are matched by
 * number and functions by position. takeConfiguration does not use the recorded differences; it
 * matches the file against the model directly and skips channels that are not learned.
 */
#include "config/ConfigurationDifferences.h"

#include <array>

#include "device/DaliBridge.h"
#include "model/FunctionList.h"

ConfigurationDifferences compareConfigurations(const GatewayConfiguration& shown,
                                               const GatewayConfiguration& file) {
    ConfigurationDifferences differences;
    for (const ConfiguredChannel& here : shown.channels) {
        const ConfiguredChannel* there = file.channel(here.channelNumber);
        if (!there) {
            differences.notInFile.push_back(here.channelNumber);
            continue;
        }
        const ConfigurationDifferences::Channel changed{
            here.channelNumber, here.transmitterName != there->transmitterName,
            here.keyNames != there->keyNames, here.keyCodes != there->keyCodes};
        if (changed.transmitterName || changed.keyNames || changed.keyCodes) {
            differences.changedChannels.push_back(changed);
        }
    }
    // The first loop walks only the shown channels, so those that only the file has need this
    // second pass.
    for (const ConfiguredChannel& there : file.channels) {
        if (!shown.channel(there.channelNumber)) {
            differences.notLearned.push_back(there.channelNumber);
        }
    }
    for (std::size_t i = 0; i < shown.functions.size(); ++i) {
        const DaliFunction& a = shown.functions[i];
        const DaliFunction& b = file.functions[i];
        // keyKind is not compared, since takeConfiguration works it out again from the name and
        // these two bytes.
        if (a.name != b.name || a.valueByte != b.valueByte || a.addressByte != b.addressByte) {
            differences.changedFunctions.push_back(static_cast<int>(i) + 1);
        }
    }
    return differences;
}

namespace {

QString channelNumberText(int number) {
    return QStringLiteral("%1").arg(number, 2, 10, QChar(u'0'));
}

// Two hexadecimal digits each, value byte first: 0x0A and 0xFF give 0A/FF.
QString codesText(const DaliFunction& function) {
    return QStringLiteral("%1/%2")
        .arg(function.valueByte, 2, 16, QChar(u'0'))
        .arg(function.addressByte, 2, 16, QChar(u'0'))
        .toUpper();
}

QString functionNameText(const DaliFunction& function, const Texts& texts) {
    return isUnassignedName(function.name) ? texts.text(TextId::FunctionNotAssigned) : function.name;
}

// A key's function as the key panel shows it: "3: Dimmen", with the half of a two-key function
// "(1)" or "(2)", and with it also when the half is all that changed.
QString keyFunctionText(const DaliFunctionTable& functions, int code, const Texts& texts, bool showHalf) {
    // Bits 1 to 3 of the code select the function and bit 0 the half: code 5 gives (5 >> 1) & 7 =
    // 2, printed as function 3, and its set low bit means "(2)". The mask keeps the index within
    // 0..7 whatever the higher bits hold.
    const DaliFunction& function = functions[static_cast<std::size_t>((code >> 1) & 7)];
    QString name = functionNameText(function, texts);
    if (showHalf || (!isUnassignedName(function.name) &&
                     keyKindOf(function.valueByte, function.addressByte) == KeyKind::TwoKey)) {
        name += (code & 1) ? QStringLiteral(" (2)") : QStringLiteral(" (1)");
    }
    return QStringLiteral("%1: %2").arg(((code >> 1) & 7) + 1).arg(name);
}

}  // namespace

QStringList ConfigurationDifferences::describe(const GatewayConfiguration& shown,
                                               const GatewayConfiguration& file, const Texts& texts) const {
    static constexpr std::array<TextId, 4> KeyLabels{TextId::KeyA, TextId::KeyB, TextId::KeyC, TextId::KeyD};
    QStringList lines;
    for (const Channel& channel : changedChannels) {
        // Dereferenced without a check, because compareConfigurations lists a channel as changed
        // only when both sides have it. With other configurations than those compared, the pointer
        // could be null.
        const ConfiguredChannel& was = *shown.channel(channel.channelNumber);
        const ConfiguredChannel& becomes = *file.channel(channel.channelNumber);
        const QString number = channelNumberText(channel.channelNumber);
        if (channel.transmitterName) {
            // One arg call with all the strings fills the markers in a single pass, so a name that
            // itself contains %1 is not filled in.
            lines << texts.text(TextId::DifferenceTransmitterNameChange)
                         .arg(number, was.transmitterName, becomes.transmitterName);
        }
        for (std::size_t k = 0; k < KeyLabels.size(); ++k) {
            if (was.keyNames[k] != becomes.keyNames[k]) {
                lines << texts.text(TextId::DifferenceKeyNameChange)
                             .arg(number, becomes.transmitterName, texts.text(KeyLabels[k]), was.keyNames[k],
                                  becomes.keyNames[k]);
            }
        }
        for (std::size_t k = 0; k < KeyLabels.size(); ++k) {
            if (was.keyCodes[k] != becomes.keyCodes[k]) {
                QString from = keyFunctionText(shown.functions, was.keyCodes[k], texts, false);
                QString to = keyFunctionText(file.functions, becomes.keyCodes[k], texts, false);
                // Equal texts mean the codes differ in something not printed, such as the half.
                // Codes 4 and 5 on a function that is not two-key both read as function 3, so both
                // texts are made again with "(1)" and "(2)".
                if (from == to) {
                    from = keyFunctionText(shown.functions, was.keyCodes[k], texts, true);
                    to = keyFunctionText(file.functions, becomes.keyCodes[k], texts, true);
                }
                lines << texts.text(TextId::DifferenceKeyFunctionChange)
                             .arg(number, becomes.transmitterName, texts.text(KeyLabels[k]), from, to);
            }
        }
    }
    for (int number : changedFunctions) {
        const DaliFunction& was = shown.functions[static_cast<std::size_t>(number - 1)];
        const DaliFunction& becomes = file.functions[static_cast<std::size_t>(number - 1)];
        lines << texts.text(TextId::FunctionChange)
                     .arg(number)
                     .arg(functionNameText(was, texts), codesText(was), functionNameText(becomes, texts),
                          codesText(becomes));
    }
    for (int number : notLearned) {
        lines << texts.text(TextId::DifferenceNotLearned)
                     .arg(channelNumberText(number), file.channel(number)->transmitterName);
    }
    for (int number : notInFile) {
        lines << texts.text(TextId::DifferenceNotInFile).arg(channelNumberText(number));
    }
    return lines;
}

void takeConfiguration(ConfigurationModel& model, const GatewayConfiguration& file,
                       const QString& notAssignedText) {
    for (const ConfiguredChannel& there : file.channels) {
        // Channel n lives in record n - 1, so the file's numbers have to start at 1 and stay
        // within the model's channels.
        const auto index = static_cast<std::size_t>(there.channelNumber - 1);
        ChannelRecord& record = model.channels[index];
        if (record.channelNumber != there.channelNumber) {
            continue;  // not learned on this gateway
        }
        record.transmitterName = there.transmitterName;
        record.keyNames = there.keyNames;
        record.keyCodes = there.keyCodes;
    }
    model.functionTable = file.functions;
    for (std::size_t i = 0; i < model.functions.size(); ++i) {
        DaliFunction& stored = model.functionTable[i];
        // The kind is derived here and not taken from the file. An unassigned name gives
        // NotAssigned whatever the bytes say.
        stored.keyKind = isUnassignedName(stored.name) ? KeyKind::NotAssigned
                                                       : keyKindOf(stored.valueByte, stored.addressByte);
        DaliFunction& shown = model.functions[i];
        // functionTable keeps the stored name, while functions gets a copy with the display name.
        // Replacing the name only in the copy keeps text made for display out of the table.
        shown = stored;
        shown.name = functionDisplayName(static_cast<int>(i),
                                         isUnassignedName(stored.name) ? notAssignedText : stored.name);
    }
}
