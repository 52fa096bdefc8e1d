/*
 * Shows a function's value byte as a slider position with its percentage, next to the addressing,
 * and builds a fixed dimming value from them. The slider's valueChanged keeps the percentage in
 * step, whether the mouse, a key or code moves it. On accept the base class calls collect(), which
 * reads the controls anew.
 */
#include "ui/FixedLevelEditor.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>

#include "dali/FunctionEditing.h"
#include "device/DaliBridge.h"
#include "ui/AddressingChooser.h"

FixedLevelEditor::FixedLevelEditor(const Texts& texts, const DaliFunction& function, QWidget* parent)
    : FunctionEditorBase(texts, function.name, parent),
      slider_(new QSlider(Qt::Horizontal)),
      percent_(new QLabel) {
    setObjectName(QStringLiteral("fixedLevelEditor"));
    slider_->setObjectName(QStringLiteral("levelSlider"));
    slider_->setRange(0, 255);
    slider_->setMinimumWidth(320);  // a pixel or more a step: single steps can be set with the mouse
    percent_->setObjectName(QStringLiteral("percentLabel"));
    percent_->setAlignment(Qt::AlignCenter);
    connect(slider_, &QSlider::valueChanged, this,
            [this](int position) { percent_->setText(levelPercentText(position)); });
    // Taken as it stands, also from an entry last edited as a DALI function: its value byte
    // becomes a level.
    slider_->setValue(function.valueByte);
    // Needed for a level of 0: the slider starts there, so setValue(0) emits no valueChanged and
    // the label would stay empty.
    percent_->setText(levelPercentText(slider_->value()));
    // The editor takes the address byte as a fixed dimming value has it: selector bit clear.
    addressing_->set(
        decodeAddressByte(static_cast<std::uint8_t>(function.addressByte & ~DaliCode::SelectorBit)));

    auto* box = new QGroupBox(text(TextId::Brightness));
    box->setObjectName(QStringLiteral("levelBox"));
    auto* boxLayout = new QGridLayout(box);
    auto* low = new QLabel(QStringLiteral("0%"));
    low->setObjectName(QStringLiteral("lowLabel"));
    auto* high = new QLabel(QStringLiteral("100%"));
    high->setObjectName(QStringLiteral("highLabel"));
    boxLayout->addWidget(low, 0, 0);
    boxLayout->addWidget(slider_, 0, 1);
    boxLayout->addWidget(high, 0, 2);
    boxLayout->addWidget(percent_, 1, 1);
    auto* grid = new QGridLayout;
    addressing_->addTo(grid, 0);
    // Row 3 leaves rows 0 to 2 to the addressing controls.
    grid->addWidget(box, 3, 0, 1, 2);
    finishLayout(grid, addressing_->controls() + QList<QWidget*>{slider_});
}

QString FixedLevelEditor::percentText() const {
    return percent_->text();
}

DaliFunction FixedLevelEditor::collect() const {
    return fixedLevelFromEditor(QString(), slider_->value(), addressing_->addressing(),
                                addressing_->deviceItem(), addressing_->groupItem());
}
