/*
 * Creates the settings folder first and opens the log second, because the log file lies inside
 * that folder.
 */
#include "gateway/SettingsFolder.h"

#include <QDir>

QString prepareSettingsFolderAndLog(LogFile& log, UserPort& user, const QString& documentsFolder,
                                    UserMessage::Icon icon) {
    if (documentsFolder.isEmpty()) {
        return {};
    }
    const QString folder = settingsFolderUnder(documentsFolder);
    if (!QDir().mkpath(folder)) {
        return folder;  // no log for this run, and no message
    }
    // Anything but zero means the log did not open; the folder is still returned, so the caller
    // can use it without a log.
    if (log.open(folder + QStringLiteral("/log.txt")) != 0) {
        UserMessage message;
        message.text = QString::fromUtf8(LogFile::OpenFailedText);
        message.caption = QString::fromUtf8(LogFile::OpenFailedCaption);
        message.icon = icon;
        message.details = log.openProblem();
        user.showMessage(message);
    }
    return folder;
}
