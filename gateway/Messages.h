#pragma once

#include <QString>
#include <initializer_list>

#include "gateway/UserPort.h"
#include "texts/LogFile.h"
#include "texts/Texts.h"

// Telling the user and the log: message boxes made of texts, and log entries.
class Messages {
public:
    Messages(UserPort& user, const Texts& texts, LogFile& log) : user_(user), texts_(texts), log_(log) {}

    QString text(TextId id) const { return texts_.text(id); }
    // A message made of texts shown one after the other, with a caption.
    UserAnswer show(std::initializer_list<TextId> textIds, TextId caption, UserMessage::Icon icon,
                    UserMessage::Buttons buttons = UserMessage::Buttons::Ok);
    // A question whose text was put together from texts (a list of differences, say).
    UserAnswer ask(const QString& text, TextId caption, UserMessage::Buttons buttons);
    // A message with fixed texts that are not looked up.
    UserAnswer showFixed(const QString& text, const QString& caption, UserMessage::Icon icon);
    void log(const QString& title, const QString& text) { log_.writeEntry(title, text); }

private:
    UserPort& user_;
    const Texts& texts_;
    LogFile& log_;
};
