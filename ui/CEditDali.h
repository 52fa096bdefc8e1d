#pragma once

#include "ui/FunctionEditorBase.h"

class CBitmapPickerCombo;
class QComboBox;

// Edits one function as a DALI function: mode, scene and the devices addressed.
class CEditDali : public FunctionEditorBase {
    Q_OBJECT
public:
    CEditDali(const TextCatalog& texts, const QString& languageFile, const DaliFunction& function,
              QWidget* parent = nullptr);

    CBitmapPickerCombo* modeList() const { return modes_; }
    QComboBox* sceneList() const { return scenes_; }

protected:
    DaliFunction collect() const override;

private:
    void modeChosen(int mode);
    void fillScenes(int mode);

    bool german_;
    CBitmapPickerCombo* modes_;
    QComboBox* scenes_;
};
