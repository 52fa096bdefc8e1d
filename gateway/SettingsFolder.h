#pragma once

#include <QString>

#include "gateway/UserPort.h"
#include "texts/LogFile.h"

// Creates the settings folder under the documents folder (the whole path: nothing else creates
// the maker's folder here) and opens the log in it. A log that cannot be opened, for instance
// because another running copy holds it, is told to the user (with the icon given: the window's
// error, the command line's warning, which changes no exit status), the reason as the message's
// details; the program goes on without it. Gives the settings folder, or an empty text when the
// documents folder is unknown.
QString prepareSettingsFolderAndLog(LogFile& log, UserPort& user, const QString& documentsFolder,
                                    UserMessage::Icon icon = UserMessage::Icon::Error);
