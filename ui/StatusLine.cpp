/*
 * Lays out labels in the status bar and leaves them blank; setTexts and the show methods fill
 * them, each touching only its own labels. The bar owns the labels and this object, which
 * therefore goes with it.
 */
#include "ui/StatusLine.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

#include "ui/Pictures.h"

// Only a reference to the texts is kept, so they must outlive this object.
StatusLine::StatusLine(const Texts& texts, QStatusBar* bar)
    : QObject(bar),
      texts_(texts),
      title_(new QLabel(bar)),
      picture_(new QLabel(bar)),
      state_(new QLabel(bar)),
      activity_(new QLabel(bar)),
      unsaved_(new QLabel(bar)) {
    title_->setFixedWidth(140);
    state_->setObjectName(QStringLiteral("connectionState"));
    auto* state = new QWidget(bar);
    auto* stateLayout = new QHBoxLayout(state);
    stateLayout->setContentsMargins(0, 0, 0, 0);
    stateLayout->addWidget(picture_);
    stateLayout->addWidget(state_, 1);
    state->setFixedWidth(140);
    bar->addWidget(title_);
    bar->addWidget(state);
    activity_->setObjectName(QStringLiteral("commandActivity"));
    bar->addWidget(activity_, 1);
    unsaved_->setObjectName(QStringLiteral("unsavedChanges"));
    // A permanent widget stays visible while the bar shows a temporary message, which hides the
    // ordinary ones.
    bar->addPermanentWidget(unsaved_);
    bar->setSizeGripEnabled(true);
}

// The picture, the activity and the unsaved changes keep what they showed until their own methods
// are called.
void StatusLine::setTexts(bool online) {
    title_->setText(texts_.text(TextId::ConnectionStatus));
    state_->setText(texts_.text(online ? TextId::Online : TextId::Offline));
}

void StatusLine::showConnectionState(bool online) {
    picture_->setPixmap(
        picturePixmap(online ? QStringLiteral("online") : QStringLiteral("offline"), QSize(16, 16)));
    state_->setText(texts_.text(online ? TextId::Online : TextId::Offline));
}

// The picture stays that of the last known state until showConnectionState follows.
void StatusLine::showConnecting() {
    state_->setText(texts_.text(TextId::Connecting));
}

void StatusLine::showActivity(const QString& text) {
    activity_->setText(text);
}

// For example, 0 clears the label, 1 takes the singular text, and 5 puts the number into the
// plural one.
void StatusLine::showUnsavedChanges(int count) {
    unsaved_->setText(count == 0   ? QString()
                      : count == 1 ? texts_.text(TextId::OneUnsavedChange)
                                   : texts_.text(TextId::UnsavedChanges).arg(count));
}
