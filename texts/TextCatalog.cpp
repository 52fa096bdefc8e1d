#include "texts/TextCatalog.h"

#include <QFile>
#include <QFileInfo>

#include "texts/BuiltInTexts.h"

namespace {

QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out += next == u'n' ? QChar(u'\n') : next == u't' ? QChar(u'\t') : next;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

QHash<int, QString> TextCatalog::parseLanguageFile(const QByteArray& contents) {
    QHash<int, QString> texts;
    const QString all = QString::fromUtf8(contents);
    for (QStringView line : QStringView(all).split(u'\n')) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
        if (line.isEmpty() || line.startsWith(u'#')) {
            continue;
        }
        const qsizetype tab = line.indexOf(u'\t');
        bool isNumber = false;
        const int number = tab > 0 ? line.left(tab).toInt(&isNumber) : 0;
        if (isNumber) {
            texts.insert(number, unescape(line.mid(tab + 1)));
        }
    }
    return texts;
}

const TextCatalog::ReadFile& TextCatalog::current(const QString& languageFileName) const {
    const QString path = programFolder_ + u'/' + languageFileName;
    const QFileInfo info(path);  // a fresh look at the file every time
    ReadFile& cached = files_[languageFileName];
    if (cached.exists == info.exists() && cached.size == info.size() &&
        cached.modified == info.lastModified()) {
        return cached;
    }
    cached = ReadFile{info.exists(), info.size(), info.lastModified(), {}};
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        cached.texts = parseLanguageFile(file.readAll());
    }
    return cached;
}

QString TextCatalog::lookup(int number, const QString& languageFileName) const {
    if (!languageFileName.isEmpty()) {
        const QHash<int, QString>& texts = current(languageFileName).texts;
        if (const auto found = texts.constFind(number); found != texts.constEnd()) {
            return *found;
        }
    }
    if (languageFileName == QStringLiteral("english.txt")) {
        if (const auto found = englishWindowTexts().constFind(number);
            found != englishWindowTexts().constEnd()) {
            return *found;
        }
    }
    return germanTexts().value(number, QStringLiteral("???"));
}
