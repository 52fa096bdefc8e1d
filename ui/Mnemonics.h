#pragma once

class QWidget;

// Gives every push button of a dialog an Alt+letter of its own, so that each answer can be given
// from the keyboard. A mnemonic a text already carries stays; the others take the text's first
// letter, or else its next letter that no other button, menu title or labelled field of the
// dialog uses. "&&" stays a literal ampersand. Call it once the dialog's buttons are added; a
// message box keeps them when its details button changes its text.
void giveMnemonics(QWidget& dialog);
