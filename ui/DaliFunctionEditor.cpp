/*
 * Turns a function's two bytes into choices of mode, scene and devices, and the choices back into
 * a function. The constructor decodes the bytes into list positions; later mode changes go through
 * modeChosen(), which refills or greys the scene list. The function passed in is not altered: the
 * base class's accept() calls collect() for a new one.
 */
#include "ui/DaliFunctionEditor.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "dali/FunctionEditing.h"
#include "device/DaliBridge.h"
#include "ui/AddressingChooser.h"
#include "ui/PictureComboBox.h"

DaliFunctionEditor::DaliFunctionEditor(const Texts& texts, const DaliFunction& function, QWidget* parent)
    : FunctionEditorBase(texts, function.name, parent), modes_(new PictureComboBox), scenes_(new QComboBox) {
    setObjectName(QStringLiteral("daliFunctionEditor"));
    modes_->setObjectName(QStringLiteral("modeList"));
    scenes_->setObjectName(QStringLiteral("sceneList"));
    // An item's position is its mode number: modeChosen() compares it with DaliCode values and
    // collect() hands it on, so the order matters.
    for (int mode = 0; mode < 7; ++mode) {
        modes_->insertPictureItem(mode, mode <= 1 ? QStringLiteral("two-key") : QStringLiteral("one-key"),
                                  daliModeName(mode, texts));
    }
    const DaliEditorState state = daliEditorStateOf(function.valueByte, function.addressByte);
    modes_->setCurrentIndex(state.modeItem);
    scenes_->setEnabled(false);
    // fillScenes() goes back to the first scene, so the stored scene is set after it. In a mode
    // without scenes the list stays empty, with index -1.
    if (state.sceneEnabled) {
        fillScenes(state.modeItem);
        scenes_->setCurrentIndex(state.sceneItem);
        scenes_->setEnabled(true);
    }
    addressing_->set(decodeAddressByte(function.addressByte));
    connect(modes_, &QComboBox::currentIndexChanged, this, &DaliFunctionEditor::modeChosen);

    auto* modeLabel = new QLabel(text(TextId::Mode));
    modeLabel->setObjectName(QStringLiteral("modeLabel"));
    auto* sceneLabel = new QLabel(text(TextId::Scene));
    sceneLabel->setObjectName(QStringLiteral("sceneLabel"));
    auto* deviceLabel = new QLabel(text(TextId::Device));
    deviceLabel->setObjectName(QStringLiteral("deviceLabel"));
    auto* grid = new QGridLayout;
    grid->addWidget(modeLabel, 0, 0);
    grid->addWidget(modes_, 0, 1);
    grid->addWidget(sceneLabel, 1, 0);
    grid->addWidget(scenes_, 1, 1);
    grid->addWidget(deviceLabel, 2, 0);
    addressing_->addTo(grid, 3);
    finishLayout(grid, QList<QWidget*>{modes_, scenes_} + addressing_->controls());
}

// The entries depend on the mode, so the list is built anew. The blocker keeps the index jumps, to
// -1 and back to 0, from being reported.
void DaliFunctionEditor::fillScenes(int mode) {
    const QSignalBlocker blocker(scenes_);
    scenes_->clear();
    scenes_->addItems(sceneItems(mode, texts()));
    scenes_->setCurrentIndex(0);
}

void DaliFunctionEditor::modeChosen(int mode) {
    const bool withScene = mode == DaliCode::GoToScene || mode == DaliCode::ScenesUpTo;
    if (withScene) {
        fillScenes(mode);
    }
    scenes_->setEnabled(withScene);
}

DaliFunction DaliFunctionEditor::collect() const {
    return daliFunctionFromEditor(QString(), modes_->currentIndex(), scenes_->currentIndex(),
                                  addressing_->addressing(), addressing_->deviceItem(),
                                  addressing_->groupItem());
}
