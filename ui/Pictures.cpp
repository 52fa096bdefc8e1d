#include "ui/Pictures.h"

#include <QGuiApplication>

QIcon picture(const QString& name) {
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(name));
}

QPixmap picturePixmap(const QString& name, QSize size) {
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap = picture(name).pixmap(size, ratio);
    return pixmap;
}
