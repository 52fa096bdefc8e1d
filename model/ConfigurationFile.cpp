/*
 * Converts a gateway configuration to JSON and back, and loads or saves that JSON as a file.
 * Reading runs from load to fromJson, which checks the JSON and its format mark, then the version,
 * then the fields through a single Reader. The Reader remembers the first failure and hands out
 * substitute values, so reading can go on without a test after each field. Only the end of
 * fromJson turns that failure into a problem, so no value counts before then. Saving builds the
 * whole text with toJson and passes it to AtomicFile.
 */
#include "model/ConfigurationFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <optional>
#include <utility>

#include "device/DaliBridge.h"
#include "device/WireProtocol.h"
#include "files/AtomicFile.h"
#include "files/FileReader.h"
#include "model/NameCheck.h"

namespace {

// Written by toJson and compared exactly by fromJson: with another text here, files already saved
// would be refused as not being configurations.
const QString FormatName = QStringLiteral("tk570-configuration");
constexpr qsizetype MaxFileSize = 1024 * 1024;  // a full gateway takes about 12 KiB

QString productName(std::uint16_t productId) {
    return QString::fromLatin1(Wire::productName(productId));
}

// Reading with the path of the field that was wrong, for the message.
class Reader {
public:
    // The path doubles as the failure flag, so the field passed to a check must never be empty.
    bool failed() const { return !badField_.isEmpty(); }
    const QString& badField() const { return badField_; }

    // On failure the result is an empty object. Fields looked up in it fail as well, but the first
    // path stays the one reported.
    QJsonObject object(const QJsonValue& value, const QString& field) {
        if (!value.isObject()) {
            fail(field);
        }
        return value.toObject();
    }
    // Both limits are inclusive; equal ones demand an exact size. An array of the wrong size is
    // still returned as it is, so a caller that indexes fixed storage needs its own bound.
    QJsonArray array(const QJsonValue& value, const QString& field, qsizetype minimum, qsizetype maximum) {
        const QJsonArray array = value.toArray();
        if (!value.isArray() || array.size() < minimum || array.size() > maximum) {
            fail(field);
        }
        return array;
    }
    // Judged as the file's number before it becomes an int: 1e40 fits no int.
    int integer(const QJsonValue& value, const QString& field, int minimum, int maximum) {
        const double number = value.toDouble(-1.0);
        // A fraction such as 3.5 fails here as a bad field, without a range, since no limits would
        // explain it.
        if (!value.isDouble() || number != std::floor(number)) {
            fail(field);
            return minimum;
        }
        if (number < minimum || number > maximum) {
            // The range is kept only for the first failure, so that it belongs to the path in
            // badField_. This test has to come before fail(), which makes failed() true.
            if (!failed()) {
                range_ = {minimum, maximum};
            }
            fail(field);
            // The substitute lies within the limits, so the callers' casts to narrower types hold
            // after a failure too.
            return minimum;
        }
        return static_cast<int>(number);
    }
    QString text(const QJsonValue& value, const QString& field) {
        if (!value.isString()) {
            fail(field);
        }
        return value.toString();
    }
    // A name the gateway's names blocks can store: the blocks are laid out for names no longer
    // than a name field takes, so a longer one could reach past its block.
    QString name(const QJsonValue& value, const QString& field) {
        // A value that is no string has already failed in text() and goes on as an empty name. The
        // length is recorded only for a first failure, because fromJson picks its message by it.
        const QString name = text(value, field);
        if (!isStorableName(name)) {
            fail(field);
        } else if (name.size() > MaxNameLength && !failed()) {
            fail(field);
            tooLong_ = static_cast<int>(name.size());
        }
        return name;
    }
    // The length of the name that failed for being too long; 0 when something else failed.
    int tooLong() const { return tooLong_; }
    // The range of the number that failed for lying outside it; none when something else failed.
    const std::optional<std::pair<int, int>>& range() const { return range_; }

private:
    // The first failure wins; later ones are often just its consequences and would hide the cause.
    void fail(const QString& field) {
        if (badField_.isEmpty()) {
            badField_ = field;
        }
    }
    QString badField_;
    int tooLong_ = 0;
    std::optional<std::pair<int, int>> range_;
};

}  // namespace

// Checks nothing itself. fromJson takes the result back only when the channel numbers ascend
// without repeats and the names and codes keep within its limits.
QByteArray ConfigurationFile::toJson(const GatewayConfiguration& configuration) {
    QJsonArray channels;
    for (const ConfiguredChannel& channel : configuration.channels) {
        QJsonArray keys;
        for (std::size_t k = 0; k < 4; ++k) {
            keys.append(QJsonObject{{QStringLiteral("name"), channel.keyNames[k]},
                                    {QStringLiteral("code"), channel.keyCodes[k]}});
        }
        channels.append(QJsonObject{{QStringLiteral("channel"), channel.channelNumber},
                                    {QStringLiteral("transmitter"), channel.transmitterName},
                                    {QStringLiteral("keys"), keys}});
    }
    QJsonArray functions;
    for (std::size_t i = 0; i < configuration.functions.size(); ++i) {
        const DaliFunction& function = configuration.functions[i];
        functions.append(QJsonObject{{QStringLiteral("number"), static_cast<int>(i) + 1},
                                     {QStringLiteral("name"), function.name},
                                     {QStringLiteral("valueByte"), function.valueByte},
                                     {QStringLiteral("addressByte"), function.addressByte}});
    }
    // The product name is written but not read back; productId decides. The language is reduced to
    // two values: 1031 becomes "de" and returns as 1031, while any other id becomes "en" and
    // returns as 0.
    const QJsonObject root{
        {QStringLiteral("format"), FormatName},
        {QStringLiteral("version"), FormatVersion},
        {QStringLiteral("saved"), configuration.saved.toString(Qt::ISODate)},
        {QStringLiteral("program"), configuration.programVersion},
        {QStringLiteral("language"),
         configuration.languageId == 1031 ? QStringLiteral("de") : QStringLiteral("en")},
        {QStringLiteral("interface"),
         QJsonObject{{QStringLiteral("productId"), configuration.productId},
                     {QStringLiteral("product"), productName(configuration.productId)},
                     {QStringLiteral("serialNumber"), configuration.serialNumber}}},
        {QStringLiteral("channels"), channels},
        {QStringLiteral("functions"), functions},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<GatewayConfiguration> ConfigurationFile::fromJson(const QByteArray& contents,
                                                                ConfigurationFileProblem& problem) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(contents, &parseError);
    const QJsonObject root = document.object();
    // Text that is no JSON gives a null document, and the detail is the parser's error with its
    // offset. Valid JSON without the right mark, or with an array at the top, is reported by the
    // field "format".
    if (document.isNull() || !document.isObject() ||
        root.value(QStringLiteral("format")).toString() != FormatName) {
        problem = {TextId::ConfigurationFileNotOne,
                   document.isNull()
                       ? parseError.errorString() + QStringLiteral(" @%1").arg(parseError.offset)
                       : QStringLiteral("format")};
        return std::nullopt;
    }
    Reader read;
    // The upper limit is far above FormatVersion so that version 2 gets through as a number and
    // can be reported as newer; 0 fails as out of range.
    const int version =
        read.integer(root.value(QStringLiteral("version")), QStringLiteral("version"), 1, 1 << 30);
    // Comes before the other fields are read, so a file with a newer layout is called newer and
    // not faulted for a field.
    if (!read.failed() && version > FormatVersion) {
        problem = {TextId::ConfigurationFileNewer, QString::number(version)};
        return std::nullopt;
    }
    GatewayConfiguration configuration;
    configuration.saved = QDateTime::fromString(
        read.text(root.value(QStringLiteral("saved")), QStringLiteral("saved")), Qt::ISODate);
    configuration.programVersion =
        read.text(root.value(QStringLiteral("program")), QStringLiteral("program"));
    const QString language = read.text(root.value(QStringLiteral("language")), QStringLiteral("language"));
    if (language != QStringLiteral("de") && language != QStringLiteral("en")) {
        // A null value is never a string, so this call serves only to record the failure under the
        // field's path. If the language was no string at all, that failure is already recorded and
        // stays.
        read.text(QJsonValue(), QStringLiteral("language"));
    }
    configuration.languageId = language == QStringLiteral("de") ? 1031 : 0;
    const QJsonObject interface =
        read.object(root.value(QStringLiteral("interface")), QStringLiteral("interface"));
    configuration.productId = static_cast<std::uint16_t>(read.integer(
        interface.value(QStringLiteral("productId")), QStringLiteral("interface.productId"), 0, 0xFFFF));
    configuration.serialNumber =
        read.text(interface.value(QStringLiteral("serialNumber")), QStringLiteral("interface.serialNumber"));

    const QJsonArray channels =
        read.array(root.value(QStringLiteral("channels")), QStringLiteral("channels"), 0, 32);
    // Stops after the first entry with a failure. That entry is still appended, but the
    // configuration is then never returned.
    for (qsizetype c = 0; c < channels.size() && !read.failed(); ++c) {
        const QString at = QStringLiteral("channels[%1]").arg(c);
        const QJsonObject object = read.object(channels[c], at);
        ConfiguredChannel channel;
        channel.channelNumber =
            read.integer(object.value(QStringLiteral("channel")), at + QStringLiteral(".channel"), 1, 32);
        // The channels so far ascend, so a look at the last one finds a wrong order: after 5, a 3
        // fails there. A second 5 is not smaller and is left to the lookup.
        if (configuration.channel(channel.channelNumber) ||
            (!configuration.channels.empty() &&
             configuration.channels.back().channelNumber > channel.channelNumber)) {
            // The null value fails the number test before the limits are looked at, so the message
            // names a bad field and not a range of 0 to 0.
            read.integer(QJsonValue(), at + QStringLiteral(".channel"), 0, 0);  // twice, or out of order
        }
        channel.transmitterName =
            read.name(object.value(QStringLiteral("transmitter")), at + QStringLiteral(".transmitter"));
        const QJsonArray keys =
            read.array(object.value(QStringLiteral("keys")), at + QStringLiteral(".keys"), 4, 4);
        // The bound of 4 protects keyNames and keyCodes, as a longer array comes back from the
        // Reader even though it failed.
        for (qsizetype k = 0; k < keys.size() && k < 4; ++k) {
            const QString keyAt = at + QStringLiteral(".keys[%1]").arg(k);
            const QJsonObject key = read.object(keys[k], keyAt);
            channel.keyNames[static_cast<std::size_t>(k)] =
                read.name(key.value(QStringLiteral("name")), keyAt + QStringLiteral(".name"));
            // A code is the function number 0..7 times 2, plus 1 for the second key: function 7 on
            // its second key gives 15, the largest.
            channel.keyCodes[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                read.integer(key.value(QStringLiteral("code")), keyAt + QStringLiteral(".code"), 0, 15));
        }
        configuration.channels.push_back(channel);
    }
    const QJsonArray functions =
        read.array(root.value(QStringLiteral("functions")), QStringLiteral("functions"), 8, 8);
    for (qsizetype i = 0; i < functions.size() && i < 8 && !read.failed(); ++i) {
        const QString at = QStringLiteral("functions[%1]").arg(i);
        const QJsonObject object = read.object(functions[i], at);
        // Both limits are the expected number, so the third entry must say 3. The number is only
        // checked; the position in the array decides which function is filled.
        read.integer(object.value(QStringLiteral("number")), at + QStringLiteral(".number"),
                     static_cast<int>(i) + 1, static_cast<int>(i) + 1);
        DaliFunction& function = configuration.functions[static_cast<std::size_t>(i)];
        function.name = read.name(object.value(QStringLiteral("name")), at + QStringLiteral(".name"));
        function.valueByte = static_cast<std::uint8_t>(read.integer(
            object.value(QStringLiteral("valueByte")), at + QStringLiteral(".valueByte"), 0, 255));
        function.addressByte = static_cast<std::uint8_t>(read.integer(
            object.value(QStringLiteral("addressByte")), at + QStringLiteral(".addressByte"), 0, 255));
        // The key kind is not stored in the file. It is derived here, after the name and both code
        // bytes are set, and an unassigned name outweighs whatever the bytes say.
        function.keyKind = isUnassignedName(function.name)
                               ? KeyKind::NotAssigned
                               : keyKindOf(function.valueByte, function.addressByte);
    }
    // A range and a too long name are each recorded only for the first failure, so at most one of
    // the two is set.
    if (read.failed() && read.range()) {
        problem = {TextId::ConfigurationFileOutOfRange, read.badField()};
        problem.minimum = read.range()->first;
        problem.maximum = read.range()->second;
        return std::nullopt;
    }
    // The limit is set only for a too long name; describe() relies on that to tell whether the
    // text takes a length.
    if (read.failed()) {
        problem = {
            read.tooLong() > 0 ? TextId::ConfigurationFileNameTooLong : TextId::ConfigurationFileBadField,
            read.badField(), read.tooLong(), read.tooLong() > 0 ? MaxNameLength : 0};
        return std::nullopt;
    }
    return configuration;
}

QString ConfigurationFileProblem::describe(const QString& text, const QString& path) const {
    // Path and detail go in with one call, so a "%2" within the path is not replaced by the
    // detail.
    QString described = text.arg(path, detail);
    // The parameter hides the member of the same name, hence this->. The arg() calls that follow
    // fill the lowest marker left, so their order decides which number lands where.
    if (this->text == TextId::ConfigurationFileOutOfRange) {
        return described.arg(minimum).arg(maximum);
    }
    return limit > 0 ? described.arg(length).arg(limit) : described;
}

// The problem is set only when no configuration is returned; on success it keeps what the caller
// had in it.
std::optional<GatewayConfiguration> ConfigurationFile::load(const QString& path,
                                                            ConfigurationFileProblem& problem) {
    const FileReadResult read = FileReader::read(path, MaxFileSize);
    if (!read) {
        problem = {TextId::ConfigurationFileCannotRead, read.cause};
        return std::nullopt;
    }
    return fromJson(read.bytes, problem);
}

bool ConfigurationFile::save(const QString& path, const GatewayConfiguration& configuration,
                             ConfigurationFileProblem& problem) {
    const FileWriteResult written = AtomicFile::write(path, toJson(configuration));
    if (!written) {
        problem = {TextId::ConfigurationFileCannotWrite, written.cause};
    }
    return written.ok;
}
