/*
 * Shows the four keys of one channel and writes the user's edits into that channel's record.
 * showChannel() copies the names into the fields and derives a view of combo items, marks and
 * enabled states, which apply() puts on the widgets. Combo choices and typed names go the other
 * way, into the record, and are announced with edited(). The record is looked up through
 * shownChannel_ on each use, and filling_ keeps names set by showChannel() from counting as edits.
 */
#include "ui/KeyPanel.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "gateway/GatewaySession.h"
#include "model/NameCheck.h"
#include "ui/NameEdit.h"
#include "ui/PictureComboBox.h"
#include "ui/Pictures.h"

namespace {

constexpr std::array<TextId, 4> KeyLabels{TextId::KeyA, TextId::KeyB, TextId::KeyC, TextId::KeyD};
constexpr std::array<char16_t, 4> KeyLetters{u'A', u'B', u'C', u'D'};

}  // namespace

KeyPanel::KeyPanel(GatewaySession& session, QWidget* parent) : QObject(parent), SessionParts(session) {
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        labels_[i] = new QLabel(parent);
        labels_[i]->setObjectName(QStringLiteral("keyLabel") + KeyLetters[i]);
        names_[i] = new NameEdit(parent);
        names_[i]->setObjectName(QStringLiteral("keyName") + KeyLetters[i]);
        names_[i]->setRefusedCharacters(QStringLiteral(";\\"));
        combos_[i] = new PictureComboBox(parent);
        combos_[i]->setObjectName(QStringLiteral("keyFunction") + KeyLetters[i]);
        marks_[i] = new QLabel(parent);
        marks_[i]->setObjectName(QStringLiteral("keyMark") + KeyLetters[i]);
        marks_[i]->setPixmap(picturePixmap(QStringLiteral("warning"), QSize(16, 16)));
        marks_[i]->hide();
        names_[i]->installEventFilter(this);
        combos_[i]->installEventFilter(this);
        // activated comes from the user's choice and not from setCurrentIndex(), so showing a
        // channel does not reach comboChosen(). textChanged below also fires on setText(), which
        // is why filling_ exists.
        connect(combos_[i], &QComboBox::activated, this, [this, k](int item) { comboChosen(k, item); });
        connect(names_[i], &QLineEdit::textChanged, this,
                [this, k](const QString& text) { nameChanged(k, text); });
    }
    setEnabled(false);
}

void KeyPanel::setTexts() {
    for (int k = 0; k < 4; ++k) {
        labels_[static_cast<std::size_t>(k)]->setText(messages_.text(KeyLabels[static_cast<std::size_t>(k)]));
        names_[static_cast<std::size_t>(k)]->setToolTip(messages_.text(TextId::KeyNameLabel));
        names_[static_cast<std::size_t>(k)]->setNoticeText(messages_.text(TextId::NameNotStorable));
    }
}

void KeyPanel::layout(int keyRowsTop, int width) {
    for (int k = 0; k < 4; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // Rows are 28 pixels apart: with a top of 300, key C (k = 2) sits at 356. At a width of
        // 700 its combo is 320 wide and ends at 690; below a width of 635 it stays at 255.
        const int y = keyRowsTop + 28 * k;
        labels_[i]->setGeometry(20, y + 3, 58, 20);
        names_[i]->setGeometry(80, y, 245, 24);
        marks_[i]->setGeometry(350, y + 4, 16, 16);
        combos_[i]->setGeometry(370, y, std::max(255, width - 380), 24);
    }
}

void KeyPanel::fillFunctions(const FunctionList& functions) {
    for (PictureComboBox* combo : combos_) {
        const QSignalBlocker blocker(combo);
        // Refilling loses the combo's selection; showChannel() sets it again.
        combo->clear();
        for (std::size_t i = 0; i < functions.size(); ++i) {
            combo->insertPictureItem(static_cast<int>(i),
                                     functions[i].keyKind == KeyKind::TwoKey ? QStringLiteral("two-key")
                                                                             : QStringLiteral("one-key"),
                                     functions[i].name);
        }
    }
}

ChannelRecord* KeyPanel::currentRecord() {
    // An index outside the model, such as the -1 for no channel, gives nullptr, so callers have to
    // check the result.
    if (shownChannel_ < 0 || shownChannel_ >= static_cast<int>(model_.channels.size())) {
        return nullptr;
    }
    return &model_.channels[static_cast<std::size_t>(shownChannel_)];
}

void KeyPanel::showChannel(int index) {
    shownChannel_ = index;
    ChannelRecord* record = currentRecord();
    // The fields keep their contents here, but with no current record later edits of them are not
    // stored.
    if (!record) {
        return;
    }
    // Showing a channel never changes its record: only edits of the names do. A search
    // highlight belongs to the channel shown before, also when its texts equal this one's.
    filling_ = true;
    for (std::size_t k = 0; k < 4; ++k) {
        names_[k]->setColours(Qt::white, Qt::black);
        names_[k]->setText(record->keyNames[k]);
    }
    filling_ = false;
    view_ = showKeysOfChannel(*record, model_.functions);
    apply(view_);
}

void KeyPanel::apply(const KeyPanelView& view) {
    for (std::size_t k = 0; k < 4; ++k) {
        const QSignalBlocker blocker(combos_[k]);
        combos_[k]->setCurrentIndex(view.comboItem[k]);
        marks_[k]->setVisible(view.markShown[k]);
        // enabled_ is the switch of the whole panel, view.enabled that of the single key. Both
        // have to be on, so enabling the panel does not open a key that the view holds closed.
        names_[k]->setEnabled(enabled_ && view.enabled[k]);
        combos_[k]->setEnabled(enabled_ && view.enabled[k]);
    }
    markChangedKeys();
}

void KeyPanel::markChangedKeys() {
    const ChannelRecord* record = currentRecord();
    // The saved state is read at the same index, so savedChannels has to reach at least as far as
    // channels. Without a current record no label is bold.
    const ChannelRecord* saved =
        record ? &model_.savedChannels[static_cast<std::size_t>(shownChannel_)] : nullptr;
    for (std::size_t k = 0; k < 4; ++k) {
        // The key's label is bold while its name or function differs from what was last read or
        // written.
        const bool changed =
            saved && (record->keyNames[k] != saved->keyNames[k] || record->keyCodes[k] != saved->keyCodes[k]);
        QFont font = labels_[k]->font();
        font.setBold(changed);
        labels_[k]->setFont(font);
    }
}

void KeyPanel::comboChosen(int key, int item) {
    ChannelRecord* record = currentRecord();
    if (!record) {
        return;
    }
    // Keys A and B form pair 0, C and D pair 1. Key D (3) gives pair 3 / 2 = 1 and remainder 1, so
    // it is the second key of its pair.
    const int pair = key / 2;
    if (key % 2 == 0) {
        firstKeyChosen(*record, pair, item, model_.functions, view_);
    } else if (!secondKeyChosen(*record, pair, item, model_.functions, view_)) {
        messages_.show({TextId::TwoKeyNotPossible}, TextId::NoteCaption, UserMessage::Icon::Information);
    }
    // Runs after a refused choice too: the combo already shows the clicked item and is set back to
    // what view_ holds.
    apply(view_);
    emit edited(-1);
}

void KeyPanel::nameChanged(int key, const QString& text) {
    // Any change of the text, typed or filled in, ends a search highlight.
    names_[static_cast<std::size_t>(key)]->setColours(Qt::white, Qt::black);
    ChannelRecord* record = filling_ ? nullptr : currentRecord();
    // Blanks before or after an entered name are not kept; the field loses them when left.
    const QString name = text.trimmed();
    // A name that cannot be stored leaves the record at the last accepted one. The comparison
    // keeps a mere blank from counting as an edit: "Lamp " is trimmed to "Lamp", which is already
    // there.
    if (record && isStorableName(name) && record->keyNames[static_cast<std::size_t>(key)] != name) {
        record->keyNames[static_cast<std::size_t>(key)] = name;
        markChangedKeys();
        // Numbers the field across all channels: key C (2) of channel 5 is 5 * 4 + 2 = 22.
        emit edited(shownChannel_ * 4 + key);
    }
}

void KeyPanel::clear() {
    shownChannel_ = -1;
    view_ = KeyPanelView{};
    for (std::size_t k = 0; k < 4; ++k) {
        const QSignalBlocker comboBlocker(combos_[k]);
        // The function lists stay, unlike in empty(); the first item is selected, or none if the
        // list has no items.
        combos_[k]->setCurrentIndex(combos_[k]->count() > 0 ? 0 : -1);
        const QSignalBlocker nameBlocker(names_[k]);
        names_[k]->clear();
    }
    markChangedKeys();
}

void KeyPanel::empty() {
    shownChannel_ = -1;
    setEnabled(false);
    for (std::size_t k = 0; k < 4; ++k) {
        const QSignalBlocker comboBlocker(combos_[k]);
        combos_[k]->clear();
        const QSignalBlocker nameBlocker(names_[k]);
        names_[k]->clear();
        marks_[k]->hide();
    }
}

void KeyPanel::setEnabled(bool on) {
    enabled_ = on;
    for (std::size_t k = 0; k < 4; ++k) {
        const bool keyOn = on && view_.enabled[k];
        names_[k]->setEnabled(keyOn);
        combos_[k]->setEnabled(keyOn);
    }
}

bool KeyPanel::isEnabled() const {
    return enabled_;
}

void KeyPanel::hideMarks() {
    for (QLabel* mark : marks_) {
        mark->hide();
    }
}

// Undo and redo keys go past the fields to the window; tabbing from a key's name field to its
// combo opens the combo's list at once.
bool KeyPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        // The window's undo knows every field's edits, the field's own only its text.
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is tested by itself because not every platform counts it among its redo keys.
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::ControlModifier, Qt::Key_Y)) {
            // An accepted override would hand the key to the field as typing. Ignored and kept
            // from the field, it goes on to the window's shortcuts.
            event->ignore();
            return true;
        }
    }
    for (std::size_t k = 0; k < 4; ++k) {
        if (watched == names_[k] && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
            // Here false means armed: Tab in the name field clears the flag, and the combo's next
            // focus opens the list and sets it again, so one Tab opens it once.
            autoOpen_[k] = false;
        } else if (watched == combos_[k] && event->type() == QEvent::FocusIn && !autoOpen_[k]) {
            autoOpen_[k] = true;
            combos_[k]->showPopup();
        }
    }
    return QObject::eventFilter(watched, event);
}
