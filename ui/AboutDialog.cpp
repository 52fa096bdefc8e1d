#include "ui/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/Pictures.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("Info"));
    auto* banner = new QLabel;
    banner->setPixmap(picturePixmap(QStringLiteral("banner"), QSize(270, 73)));
    auto* name = new QLabel(versionText());
    name->setObjectName(QStringLiteral("versionLabel"));
    name->setAlignment(Qt::AlignCenter);
    auto* link = new QLabel(QStringLiteral("<a href=\"https://tarven.example/\">tarven.example</a>"));
    link->setObjectName(QStringLiteral("makerLink"));
    link->setAlignment(Qt::AlignCenter);
    link->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(banner);
    column->addWidget(name);
    column->addWidget(link);
    column->addWidget(buttons);
}

QString AboutDialog::versionText() {
    return QStringLiteral("TK570 Konfigurator, Version %1").arg(QStringLiteral(TK570_VERSION));
}
