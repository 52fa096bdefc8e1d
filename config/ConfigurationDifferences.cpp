#include "config/ConfigurationDifferences.h"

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
    for (const ConfiguredChannel& there : file.channels) {
        if (!shown.channel(there.channelNumber)) {
            differences.notLearned.push_back(there.channelNumber);
        }
    }
    for (std::size_t i = 0; i < shown.functions.size(); ++i) {
        const DaliFunction& a = shown.functions[i];
        const DaliFunction& b = file.functions[i];
        if (a.name != b.name || a.valueByte != b.valueByte || a.addressByte != b.addressByte) {
            differences.changedFunctions.push_back(static_cast<int>(i) + 1);
        }
    }
    return differences;
}

QStringList ConfigurationDifferences::describe(const GatewayConfiguration& file, const Texts& texts) const {
    QStringList lines;
    for (const Channel& channel : changedChannels) {
        QStringList what;
        if (channel.transmitterName) {
            what << texts.text(TextId::DifferenceTransmitterName);
        }
        if (channel.keyNames) {
            what << texts.text(TextId::DifferenceKeyNames);
        }
        if (channel.keyCodes) {
            what << texts.text(TextId::DifferenceKeyFunctions);
        }
        lines << texts.text(TextId::DifferenceChannel)
                     .arg(channel.channelNumber, 2, 10, QChar(u'0'))
                     .arg(file.channel(channel.channelNumber)->transmitterName,
                          what.join(QStringLiteral(", ")));
    }
    for (int number : changedFunctions) {
        lines << texts.text(TextId::DifferenceFunction)
                     .arg(number)
                     .arg(file.functions[static_cast<std::size_t>(number - 1)].name);
    }
    for (int number : notLearned) {
        lines << texts.text(TextId::DifferenceNotLearned)
                     .arg(number, 2, 10, QChar(u'0'))
                     .arg(file.channel(number)->transmitterName);
    }
    for (int number : notInFile) {
        lines << texts.text(TextId::DifferenceNotInFile).arg(number, 2, 10, QChar(u'0'));
    }
    return lines;
}

void takeConfiguration(ConfigurationModel& model, const GatewayConfiguration& file,
                       const QString& notAssignedText) {
    for (const ConfiguredChannel& there : file.channels) {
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
        stored.keyKind = isUnassignedName(stored.name) ? KeyKind::NotAssigned
                                                       : keyKindOf(stored.valueByte, stored.addressByte);
        DaliFunction& shown = model.functions[i];
        shown = stored;
        shown.name = functionDisplayName(static_cast<int>(i),
                                         isUnassignedName(stored.name) ? notAssignedText : stored.name);
    }
}
