/*
 * Finds a text by its number, first in the language file, then in the built-in tables. Each lookup
 * goes through current(), which compares the file's state on disk with the cached copy and parses
 * the file again only when they differ. A refused file leaves its reason in the cache entry and no
 * texts, so lookups fall through to the built-in ones.
 */
#include "texts/TextCatalog.h"

#include <QFileInfo>

#include "files/FileReader.h"
#include "texts/BuiltInTexts.h"

namespace {

// The shipped files hold about 16 KiB; a translator's own stays far below this.
constexpr qint64 MaxLanguageFileSize = 1024 * 1024;

QString unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and stays as it is; before any
        // character but n and t it is simply dropped.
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
        // A line without a tab, or with no number before it, is skipped. A number given twice
        // keeps its last text.
        const int number = tab > 0 ? line.left(tab).toInt(&isNumber) : 0;
        if (isNumber) {
            texts.insert(number, unescape(line.mid(tab + 1)));
        }
    }
    return texts;
}

// The reference holds only until the next call, which may add an entry to files_ and move the
// others.
const TextCatalog::ReadFile& TextCatalog::current(const QString& languageFileName) const {
    const QString path = programFolder_ + u'/' + languageFileName;
    const QFileInfo info(path);  // a fresh look at the file every time
    ReadFile& cached = files_[languageFileName];
    if (cached.exists == info.exists() && cached.size == info.size() &&
        cached.modified == info.lastModified()) {
        return cached;
    }
    // The file's state is noted before the read, so a change made during it shows as a difference
    // at the next look. A refused file is likewise not tried again until it changes.
    cached = ReadFile{info.exists(), info.size(), info.lastModified(), {}, {}};
    if (!info.exists()) {
        return cached;  // the program's own texts, without a word
    }
    if (const FileReadResult read = FileReader::read(path, MaxLanguageFileSize)) {
        cached.texts = parseLanguageFile(read.bytes);
    } else {
        cached.problem = read.reason;
    }
    return cached;
}

QString TextCatalog::problemWith(const QString& languageFileName) const {
    return current(languageFileName).problem;
}

QString TextCatalog::lookup(int number, const QString& languageFileName) const {
    if (!languageFileName.isEmpty()) {
        const QHash<int, QString>& texts = current(languageFileName).texts;
        if (const auto found = texts.constFind(number); found != texts.constEnd()) {
            return *found;
        }
    }
    // Reached also when the language file exists but lacks this number.
    if (languageFileName == QStringLiteral("english.txt")) {
        if (const auto found = englishWindowTexts().constFind(number);
            found != englishWindowTexts().constEnd()) {
            return *found;
        }
    }
    return germanTexts().value(number, QStringLiteral("???"));
}
