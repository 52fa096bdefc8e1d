#include "ui/FunctionsChangedNotice.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Pictures.h"

FunctionsChangedNotice::FunctionsChangedNotice(const TextCatalog& texts, const QString& languageFile,
                                               QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("195"));
    setWindowTitle(texts.lookup(141, languageFile));
    auto* picture = new QLabel;
    picture->setPixmap(picturePixmap(QStringLiteral("warning-large"), QSize(64, 59)));
    auto* label = new QLabel(texts.lookup(191, languageFile));
    label->setObjectName(QStringLiteral("1068"));
    label->setWordWrap(true);
    label->setMinimumWidth(360);
    auto* ok = new QPushButton(texts.lookup(139, languageFile));
    ok->setObjectName(QStringLiteral("1084"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout;
    column->addWidget(label);
    column->addWidget(ok, 0, Qt::AlignRight);
    auto* row = new QHBoxLayout(this);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addLayout(column);
}

void FunctionsChangedNotice::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        return;
    }
    QDialog::keyPressEvent(event);
}
