#pragma once

#include <QString>
#include <initializer_list>

#include "device/DeviceResult.h"
#include "gateway/UserPort.h"
#include "texts/LogFile.h"
#include "texts/Texts.h"

// Telling the user and the log: message boxes made of texts, and log entries. A failure of the
// interface or the gateway's bus adds what failed where: as the message's details in the user's
// language, and beside the log entry's text in German, as every log text is.
class Messages {
public:
    Messages(UserPort& user, const Texts& texts, LogFile& log);

    QString text(TextId id) const { return texts_.text(id); }
    // A message made of texts shown one after the other, with a caption.
    UserAnswer show(std::initializer_list<TextId> textIds, TextId caption, UserMessage::Icon icon,
                    UserMessage::Buttons buttons = UserMessage::Buttons::Ok);
    // The same for a failure: its cause (and the system's words, when given) as details.
    UserAnswer showFailure(std::initializer_list<TextId> textIds, TextId caption, UserMessage::Icon icon,
                           const DeviceResult& failure, const QString& systemText = {});
    // A question whose text was put together from texts (a list of differences, say).
    UserAnswer ask(const QString& text, TextId caption, UserMessage::Buttons buttons);
    // A message with fixed texts that are not looked up, and details when there are any.
    UserAnswer showFixed(const QString& text, const QString& caption, UserMessage::Icon icon,
                         const QString& details = {});
    // What failed where, in the user's language; empty for a success.
    QString details(const DeviceResult& failure, const QString& systemText = {}) const;
    void log(const QString& title, const QString& text) { log_.writeEntry(title, text); }
    // A log entry with the failure's cause beside its text.
    void logFailure(const QString& title, const QString& text, const DeviceResult& failure,
                    const QString& systemText = {});

private:
    UserPort& user_;
    const Texts& texts_;
    const Texts logTexts_;
    LogFile& log_;
};
