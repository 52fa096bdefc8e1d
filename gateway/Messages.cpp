/*
 * Builds the messages shown through the user port and writes failures to the log. Texts looked up
 * by id go through messageOf, while ready-made texts fill the message directly. A failure is
 * described from the same data in two ways: with the user's texts for the message's details, and
 * with the German texts for the log.
 */
#include "gateway/Messages.h"

#include "gateway/FailureDetails.h"

namespace {

// The texts are joined without a separator, in the order given, and their ids are kept in that
// same order.
UserMessage messageOf(std::initializer_list<TextId> textIds, TextId caption, UserMessage::Icon icon,
                      UserMessage::Buttons buttons, const Texts& texts) {
    UserMessage shown;
    for (TextId id : textIds) {
        shown.text += texts.text(id);
        shown.textIds.push_back(id);
    }
    shown.captionId = caption;
    shown.caption = texts.text(caption);
    shown.icon = icon;
    shown.buttons = buttons;
    return shown;
}

}  // namespace

// The log's texts share the user's catalog but are bound to German, so log entries do not follow
// the user's language.
Messages::Messages(UserPort& user, const Texts& texts, LogFile& log)
    : user_(user), texts_(texts), logTexts_(texts.catalog(), Language::GermanId), log_(log) {}

UserAnswer Messages::show(std::initializer_list<TextId> textIds, TextId caption, UserMessage::Icon icon,
                          UserMessage::Buttons buttons) {
    return user_.showMessage(messageOf(textIds, caption, icon, buttons, texts_));
}

UserAnswer Messages::showFailure(std::initializer_list<TextId> textIds, TextId caption,
                                 UserMessage::Icon icon, const DeviceResult& failure,
                                 const QString& systemText) {
    UserMessage shown = messageOf(textIds, caption, icon, UserMessage::Buttons::Ok, texts_);
    shown.details = details(failure, systemText);
    return user_.showMessage(shown);
}

UserAnswer Messages::showFixed(const QString& text, const QString& caption, UserMessage::Icon icon,
                               const QString& details) {
    // No ids are set here, so captionId stays None, and the buttons stay at their default, Ok.
    UserMessage shown;
    shown.text = text;
    shown.caption = caption;
    shown.icon = icon;
    shown.details = details;
    return user_.showMessage(shown);
}

QString Messages::details(const DeviceResult& failure, const QString& systemText) const {
    return failureDetails(failure, texts_, systemText);
}

void Messages::logFailure(const QString& title, const QString& text, const DeviceResult& failure,
                          const QString& systemText) {
    log_.writeEntry(title, text, failureDetails(failure, logTexts_, systemText));
}

UserAnswer Messages::ask(const QString& text, TextId caption, UserMessage::Buttons buttons) {
    UserMessage shown;
    shown.text = text;
    shown.captionId = caption;
    // The parameter hides the method of the same name, hence this->.
    shown.caption = this->text(caption);
    shown.icon = UserMessage::Icon::Question;
    shown.buttons = buttons;
    return user_.showMessage(shown);
}
