#include "ui/Pictures.h"

#include <QGuiApplication>

QIcon Picture(const QString& name) {
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(name));
}

QPixmap PicturePixmap(const QString& name, QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = Picture(name).pixmap(size, ratio);
    return pixmap;
}
