#include "gateway/Messages.h"

UserAnswer Messages::show(std::initializer_list<TextId> textIds, TextId caption, UserMessage::Icon icon,
                          UserMessage::Buttons buttons) {
    UserMessage shown;
    for (TextId id : textIds) {
        shown.text += text(id);
        shown.textIds.push_back(id);
    }
    shown.captionId = caption;
    shown.caption = text(caption);
    shown.icon = icon;
    shown.buttons = buttons;
    return user_.showMessage(shown);
}

UserAnswer Messages::showFixed(const QString& text, const QString& caption, UserMessage::Icon icon) {
    UserMessage shown;
    shown.text = text;
    shown.caption = caption;
    shown.icon = icon;
    return user_.showMessage(shown);
}

UserAnswer Messages::ask(const QString& text, TextId caption, UserMessage::Buttons buttons) {
    UserMessage shown;
    shown.text = text;
    shown.captionId = caption;
    shown.caption = this->text(caption);
    shown.icon = UserMessage::Icon::Question;
    shown.buttons = buttons;
    return user_.showMessage(shown);
}
