/*
 * Builds the about window in its constructor as one column: centred labels, the wrapped license
 * notice and an OK button. Nothing is kept in members; the layout makes the dialog own the
 * widgets, and the labels can be found again by their object names.
 */
#include "ui/AboutDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "texts/Texts.h"
#include "ui/Mnemonics.h"
#include "ui/Pictures.h"

AboutDialog::AboutDialog(const Texts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("Info"));
    auto* banner = new QLabel;
    banner->setPixmap(picturePixmap(QStringLiteral("banner"), QSize(270, 73)));
    banner->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(versionText());
    name->setObjectName(QStringLiteral("versionLabel"));
    name->setAlignment(Qt::AlignCenter);
    auto* link = new QLabel(QStringLiteral("<a href=\"https://tarven.example/\">tarven.example</a>"));
    link->setObjectName(QStringLiteral("makerLink"));
    link->setAlignment(Qt::AlignCenter);
    // Without this a click would only emit linkActivated, which nothing here handles; with it Qt
    // hands the address to the desktop's browser.
    link->setOpenExternalLinks(true);
    // Free software under the GNU GPL, version 3 or later: the notice, and where the license stands.
    auto* license = new QLabel(texts.text(TextId::AboutLicense));
    license->setObjectName(QStringLiteral("licenseLabel"));
    license->setWordWrap(true);
    auto* licenseLink = new QLabel(QStringLiteral(
        "<a href=\"https://www.gnu.org/licenses/gpl-3.0.html\">www.gnu.org/licenses/gpl-3.0</a>"));
    licenseLink->setObjectName(QStringLiteral("licenseLink"));
    licenseLink->setAlignment(Qt::AlignCenter);
    licenseLink->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(banner);
    column->addWidget(name);
    column->addWidget(link);
    column->addWidget(license);
    column->addWidget(licenseLink);
    column->addWidget(buttons);
    // Runs last, when the layout has made the widgets children of the dialog it is given.
    giveMnemonics(*this);
}

QString AboutDialog::versionText() {
    // The version macro must expand to a string literal, since QStringLiteral is evaluated at
    // compile time.
    return QStringLiteral("TK570 Konfigurator, Version %1").arg(QStringLiteral(TK570_VERSION));
}
