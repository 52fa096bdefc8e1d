#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace QtTranslations {

bool use(const Language& language) {
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (!language.isGerman()) {
        return true;
    }
    // Beside the program where it carries its own (Windows), else Qt's installed ones.
    auto translator = std::make_unique<QTranslator>();
    const QString name = QStringLiteral("qtbase_de");
    if (!translator->load(name, QCoreApplication::applicationDirPath() + QStringLiteral("/translations")) &&
        !translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;  // Qt's texts stay English
    }
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

}  // namespace QtTranslations
