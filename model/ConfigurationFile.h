#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "model/GatewayConfiguration.h"
#include "texts/TextId.h"

// What is wrong with a configuration file: the text that says it (its %1 is the file name), the
// detail that goes into its %2 (the field, or the parser's error) and, for a name too long, its
// length and the limit (%3, %4); for a number out of range, the smallest and largest allowed.
struct ConfigurationFileProblem {
    TextId text = TextId::None;
    QString detail;
    int length = 0;
    int limit = 0;
    int minimum = 0;
    int maximum = 0;

    // The message from the text the problem's TextId stands for.
    QString describe(const QString& text, const QString& path) const;
};

// A gateway's configuration as a JSON file: format "tk570-configuration", version 1. See
// docs/configuration-file.md.
class ConfigurationFile {
public:
    static constexpr int FormatVersion = 1;

    static QByteArray toJson(const GatewayConfiguration& configuration);
    // The configuration, or the problem that makes the contents unusable. A file of a newer
    // format version is refused, as is anything a names block could not store.
    static std::optional<GatewayConfiguration> fromJson(const QByteArray& contents,
                                                        ConfigurationFileProblem& problem);

    // Reads or writes the file; a file is replaced whole or not at all.
    static std::optional<GatewayConfiguration> load(const QString& path, ConfigurationFileProblem& problem);
    static bool save(const QString& path, const GatewayConfiguration& configuration,
                     ConfigurationFileProblem& problem);
};
