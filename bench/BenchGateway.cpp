/*
 * Builds a gateway state with all 32 channels learned and named at full length, and renames
 * everything in a session's model for the next write. Both rely on names with a fixed beginning
 * and a fill behind it, so a rename changes the text but not its length.
 */
#include "bench/BenchGateway.h"

#include "CoreFixture.h"
#include "device/EepromMap.h"

namespace {

// The names' fixed beginnings ("Sender 01 ", "Taste A "); the rest is fill.
constexpr int TransmitterPrefix = 10;
constexpr int KeyPrefix = 8;

void fill(QString& name, int from, char16_t with) {
    for (int i = from; i < name.size(); ++i) {
        name[i] = QChar(with);
    }
}

}  // namespace

GatewayState BenchGateway::fullGateway() {
    GatewayState state = configuredGateway();
    QString names;
    for (int channel = 1; channel <= 32; ++channel) {
        learnChannel(state, channel);  // every key on function 1
        const QString name =
            QStringLiteral("Sender %1 ").arg(channel, 2, 10, QChar(u'0')).leftJustified(32, u'x');
        // A record is the number, the transmitter name and four key names, closed by a backslash:
        // 166 characters plus the digits. The 32 records and the end mark make 5371.
        names += QStringLiteral("%1;%2").arg(channel).arg(name);
        for (int key = 0; key < 4; ++key) {
            names += u';' + QStringLiteral("Taste %1 ").arg(QChar(u'A' + key)).leftJustified(32, u'y');
        }
        names += u'\\';
    }
    names += QStringLiteral("\\END");
    putText(state, EepromMap::ChannelNames.start, names);
    return state;
}

void BenchGateway::renameAll(GatewaySession& session, char16_t transmitterFill, char16_t keyFill) {
    for (ChannelRecord& record : session.model().channels) {
        fill(record.transmitterName, TransmitterPrefix, transmitterFill);
        for (QString& name : record.keyNames) {
            fill(name, KeyPrefix, keyFill);
        }
    }
}
