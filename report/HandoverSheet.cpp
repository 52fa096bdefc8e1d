/*
 * Lays out a configuration as an A4 PDF in memory and hands the finished bytes to AtomicFile.
 * write paints into a buffer through paint, which draws the header and the function table on page
 * one, then the transmitters on the pages after it. A running y in device units carries the
 * vertical position from row to row and starts afresh with each header. pageCount is worked out
 * apart from the drawing, so its sum and the page breaks in the channel loop must change together.
 */
#include "report/HandoverSheet.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "files/AtomicFile.h"
#include "model/DaliFunction.h"

namespace {

// Millimetres on the page, for the painter's device units.
class Page {
public:
    // The unit is fixed here, so the writer's resolution must be set before: at 300 dpi a
    // millimetre is 300 / 25.4 = 11.81 units, and mm(10) cuts 118.1 to 118.
    explicit Page(QPdfWriter& writer) : unit_(writer.resolution() / 25.4) {}
    int mm(double millimetres) const { return static_cast<int>(millimetres * unit_); }

private:
    double unit_;
};

// Bits 1 to 3 of a key code pick the function, bit 0 the key of a two-key function: code 5 gives
// index 2 and a set low bit, so "3: name (2)". The mask keeps the index within the eight entries.
QString functionName(const GatewayConfiguration& configuration, int code, const Texts& texts) {
    const DaliFunction& function = configuration.functions[static_cast<std::size_t>((code >> 1) & 7)];
    QString name = isUnassignedName(function.name) ? texts.text(TextId::FunctionNotAssigned) : function.name;
    if (function.keyKind == KeyKind::TwoKey) {
        name += (code & 1) ? QStringLiteral(" (2)") : QStringLiteral(" (1)");
    }
    // The name goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("%1: %2").arg((code >> 1) + 1).arg(name);
}

// Paints the sheet as a PDF into the device; false when the painter fails.
bool paint(QIODevice& device, const GatewayConfiguration& configuration, const Texts& texts) {
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // The painter's origin is the corner inside these margins, and width() leaves them out: 210 -
    // 2 * 18 = 174 mm.
    writer.setPageMargins(QMarginsF(18, 15, 18, 15), QPageLayout::Millimeter);
    writer.setResolution(300);
    writer.setTitle(texts.text(TextId::HandoverTitle));
    writer.setCreator(configuration.programVersion);
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    const Page page(writer);
    const int width = writer.width();
    QFont body(QStringLiteral("DejaVu Sans"));
    body.setPointSizeF(10);
    QFont heading = body;
    heading.setPointSizeF(16);
    heading.setBold(true);
    QFont subheading = body;
    subheading.setPointSizeF(12);
    subheading.setBold(true);
    const int pages = HandoverSheet::pageCount(configuration);

    // Returns the y at which the page's content starts, 22 mm down, and leaves the body font set,
    // so callers choose their font afterwards.
    auto header = [&](int number) {
        painter.setFont(heading);
        painter.drawText(QRect(0, 0, width, page.mm(9)), Qt::AlignLeft | Qt::AlignVCenter,
                         texts.text(TextId::HandoverTitle));
        painter.setFont(body);
        painter.drawText(QRect(0, page.mm(10), width, page.mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                         texts.text(TextId::HandoverStand)
                             .arg(configuration.saved.toString(QStringLiteral("dd.MM.yyyy HH:mm")),
                                  configuration.serialNumber));
        painter.drawText(QRect(0, page.mm(10), width, page.mm(6)), Qt::AlignRight | Qt::AlignVCenter,
                         texts.text(TextId::HandoverPage).arg(number).arg(pages));
        painter.drawLine(0, page.mm(17), width, page.mm(17));
        return page.mm(22);
    };

    int y = header(1);
    painter.setFont(subheading);
    painter.drawText(QRect(0, y, width, page.mm(7)), Qt::AlignLeft | Qt::AlignVCenter,
                     texts.text(TextId::DaliFunctions));
    y += page.mm(9);
    painter.setFont(body);
    for (std::size_t i = 0; i < configuration.functions.size(); ++i) {
        const DaliFunction& function = configuration.functions[i];
        const QString name =
            isUnassignedName(function.name) ? texts.text(TextId::FunctionNotAssigned) : function.name;
        painter.drawText(QRect(0, y, page.mm(10), page.mm(6)), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::number(i + 1));
        painter.drawText(QRect(page.mm(10), y, width - page.mm(10), page.mm(6)),
                         Qt::AlignLeft | Qt::AlignVCenter, name);
        y += page.mm(6.5);
    }

    // In the order of keyNames and keyCodes, which share the index k below.
    const std::array<TextId, 4> keyLabels{TextId::KeyA, TextId::KeyB, TextId::KeyC, TextId::KeyD};
    for (std::size_t c = 0; c < configuration.channels.size(); ++c) {
        // Breaks before channels 0, 8, 16 and so on; c = 8 gives 8 / 8 + 2 = page 3. Without
        // channels nothing is started after page one, as pageCount expects.
        if (c % HandoverSheet::TransmittersPerPage == 0) {
            writer.newPage();
            y = header(static_cast<int>(c) / HandoverSheet::TransmittersPerPage + 2);
        }
        const ConfiguredChannel& channel = configuration.channels[c];
        painter.setFont(subheading);
        painter.drawText(QRect(0, y, width, page.mm(7)), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("%1 %2 – %3")
                             .arg(texts.text(TextId::Channel))
                             .arg(channel.channelNumber, 2, 10, QChar(u'0'))
                             .arg(channel.transmitterName));
        y += page.mm(7.5);
        painter.setFont(body);
        for (std::size_t k = 0; k < 4; ++k) {
            painter.drawText(QRect(page.mm(4), y, page.mm(18), page.mm(5.5)),
                             Qt::AlignLeft | Qt::AlignVCenter, texts.text(keyLabels[k]));
            painter.drawText(QRect(page.mm(22), y, page.mm(60), page.mm(5.5)),
                             Qt::AlignLeft | Qt::AlignVCenter, channel.keyNames[k]);
            painter.drawText(QRect(page.mm(84), y, width - page.mm(84), page.mm(5.5)),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             functionName(configuration, channel.keyCodes[k], texts));
            y += page.mm(5.5);
        }
        y += page.mm(3.5);
    }
    // Ending the painter writes the PDF's closing part, so it must happen before write reads the
    // buffer.
    return painter.end();
}

}  // namespace

int HandoverSheet::pageCount(const GatewayConfiguration& configuration) {
    const auto transmitters = static_cast<int>(configuration.channels.size());
    // Rounds up: 9 transmitters give 1 + 16 / 8 = 3 pages, none give 1 + 7 / 8 = 1.
    return 1 + (transmitters + TransmittersPerPage - 1) / TransmittersPerPage;
}

bool HandoverSheet::write(const QString& path, const GatewayConfiguration& configuration, const Texts& texts,
                          QString* cause) {
    // Painted in memory first: the target is replaced only by the whole sheet.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    FileWriteResult written;
    if (!paint(pdf, configuration, texts)) {
        written.cause = QStringLiteral("the PDF could not be painted");
    } else {
        written = AtomicFile::write(path, pdf.data());
    }
    // Set after a success too, so a cause from an earlier call does not linger.
    if (cause) {
        *cause = written.cause;
    }
    return written.ok;
}
