#pragma once

#include "ui/FunctionEditorBase.h"

class PictureComboBox;
class QComboBox;

// Edits one function as a DALI function: mode, scene and the devices addressed.
class DaliFunctionEditor : public FunctionEditorBase {
    Q_OBJECT
public:
    DaliFunctionEditor(const Texts& texts, const DaliFunction& function, QWidget* parent = nullptr);

    PictureComboBox* modeList() const { return modes_; }
    QComboBox* sceneList() const { return scenes_; }

protected:
    DaliFunction collect() const override;

private:
    void modeChosen(int mode);
    void fillScenes(int mode);

    PictureComboBox* modes_;
    QComboBox* scenes_;
};
