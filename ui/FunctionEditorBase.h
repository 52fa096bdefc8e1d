#pragma once

#include <QDialog>
#include <functional>

#include "model/DaliFunction.h"
#include "texts/Texts.h"

class AddressingChooser;
class NameEdit;
class QGridLayout;
class QLabel;
class QPushButton;

// What both function editors share: the name field with its counter, the addressing, the
// accept and cancel buttons, and the name check on accept.
class FunctionEditorBase : public QDialog {
    Q_OBJECT
public:
    FunctionEditorBase(const Texts& texts, const QString& name, QWidget* parent);

    // The result, valid after accept.
    const DaliFunction& result() const { return result_; }
    NameEdit* nameField() const { return name_; }
    // A message box the editor shows; by default a real one.
    std::function<void(TextId textId, TextId captionId)> showError;

protected:
    QString text(TextId id) const { return texts_.text(id); }
    const Texts& texts() const { return texts_; }
    // Builds the result from the editor's controls.
    virtual DaliFunction collect() const = 0;
    // Tab goes from the name through the middle's controls, in the order given, to the buttons.
    void finishLayout(QGridLayout* middle, const QList<QWidget*>& middleControls);
    void accept() override;

    AddressingChooser* addressing_;
    DaliFunction result_;

private:
    const Texts& texts_;
    NameEdit* name_;
    QLabel* counter_;
};
