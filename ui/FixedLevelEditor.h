#pragma once

#include "ui/FunctionEditorBase.h"

class QLabel;
class QSlider;

// Edits one function as a fixed dimming value: the output level and the devices addressed.
class FixedLevelEditor : public FunctionEditorBase {
    Q_OBJECT
public:
    FixedLevelEditor(const Texts& texts, const DaliFunction& function, QWidget* parent = nullptr);

    QSlider* slider() const { return slider_; }
    QString percentText() const;

protected:
    DaliFunction collect() const override;

private:
    QSlider* slider_;
    QLabel* percent_;
};
