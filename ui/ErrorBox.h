#pragma once

#include "texts/TextId.h"

class QWidget;
class Texts;

// A dialog's error message: the text under the caption and an OK button, Alt+O or Enter.
void showErrorBox(QWidget* parent, const Texts& texts, TextId textId, TextId captionId);
