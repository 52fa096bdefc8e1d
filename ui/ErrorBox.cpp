/*
 * Shows a modal error message and returns when it is closed; the OK button is added by hand so
 * that its text follows the program's language.
 */
#include "ui/ErrorBox.h"

#include <QMessageBox>
#include <QPushButton>

#include "texts/Texts.h"
#include "ui/Mnemonics.h"

void showErrorBox(QWidget* parent, const Texts& texts, TextId textId, TextId captionId) {
    QMessageBox box(QMessageBox::Critical, texts.text(captionId), texts.text(textId), QMessageBox::NoButton,
                    parent);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    ok->setText(texts.text(TextId::Ok));
    box.setDefaultButton(ok);
    giveMnemonics(box);
    box.exec();
}
