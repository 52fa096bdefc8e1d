#include "ui/Pictures.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>

QIcon picture(const QString& name) {
    const QString drawing = QStringLiteral(":/pictures/%1.svg").arg(name);
    if (QFile::exists(drawing)) {
        return QIcon(drawing);
    }
    // A build without an SVG renderer carries each picture rendered at a few sizes instead.
    QIcon icon;
    const QDir renderings(QStringLiteral(":/pictures/") + name);
    for (const QString& file : renderings.entryList(QDir::Files)) {
        icon.addFile(renderings.filePath(file));
    }
    return icon;
}

QPixmap picturePixmap(const QString& name, QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = picture(name).pixmap(size, ratio);
    return pixmap;
}
