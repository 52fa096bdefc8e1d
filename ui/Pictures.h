#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures, drawn as SVG and built into the program, so they stay sharp at any
// scale.
QIcon picture(const QString& name);
// A picture rendered at a size in device-independent pixels, for labels.
QPixmap picturePixmap(const QString& name, QSize size);
