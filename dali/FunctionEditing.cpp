/*
 * Translates between the two code bytes of a DALI function and the item positions of an editor, in
 * both directions. An item of -1 means nothing is selected. The list offered by sceneItems, the
 * reading in daliEditorStateOf and the encoding in daliFunctionFromEditor share one numbering of
 * scenes, so they must be changed together.
 */
#include "dali/FunctionEditing.h"

#include <QStringList>

#include "device/DaliBridge.h"

namespace {

// For any addressing other than Group the device item is passed on.
std::uint8_t addressFrom(Addressing addressing, int deviceItem, int groupItem, int selectorBit) {
    return encodeAddressByte(addressing, addressing == Addressing::Group ? groupItem : deviceItem,
                             selectorBit);
}

}  // namespace

DaliEditorState daliEditorStateOf(std::uint8_t valueByte, std::uint8_t addressByte) {
    DaliEditorState state;
    const int mode = valueByte & DaliCode::ModeMask;
    // A mode number outside the known ones selects no item instead of a wrong one.
    state.modeItem = mode < DaliCode::ModeCount ? mode : -1;
    const int scene = valueByte >> DaliCode::SceneShift;
    if (mode == DaliCode::GoToScene) {
        state.sceneEnabled = true;
        state.sceneItem = scene;
    } else if (mode == DaliCode::ScenesUpTo) {
        state.sceneEnabled = true;
        state.sceneItem = scene - 1;  // -1: a scene field of 0 cannot be shown
    }
    const DaliAddress address = decodeAddressByte(addressByte);
    state.addressing = address.addressing;
    if (address.addressing == Addressing::Group) {
        state.groupItem = address.number;
    } else if (address.addressing == Addressing::Single) {
        state.deviceItem = address.number;
    }
    return state;
}

QString daliModeName(int mode, const Texts& texts) {
    // Indexed by mode number, so the order must follow the DaliCode modes. If ModeCount grew
    // without a new entry, this would still compile, with a zero TextId in the gap.
    static constexpr TextId names[DaliCode::ModeCount] = {
        TextId::ModeDimTwoKey, TextId::ModeOnOffTwoKey,       TextId::ModeDimOneKey, TextId::ModeOnOffOneKey,
        TextId::ModeGoToScene, TextId::ModeJumpThroughScenes, TextId::ModeDeadman};
    return mode >= 0 && mode < DaliCode::ModeCount ? texts.text(names[mode]) : QString();
}

QStringList sceneItems(int mode, const Texts& texts) {
    QStringList items;
    if (mode == DaliCode::GoToScene) {
        for (int scene = 0; scene <= 15; ++scene) {
            items << texts.text(TextId::GoToSceneItem).arg(scene);
        }
    } else if (mode == DaliCode::ScenesUpTo) {
        // This list starts at scene 1, so item 0 means scene 1, while in the GoToScene list item
        // and scene are equal.
        for (int scene = 1; scene <= 15; ++scene) {
            items << texts.text(TextId::ScenesUpToItem).arg(scene);
        }
    }
    return items;
}

DaliFunction daliFunctionFromEditor(const QString& name, int modeItem, int sceneItem, Addressing addressing,
                                    int deviceItem, int groupItem) {
    const int mode = modeItem < 0 ? 0 : modeItem;
    const int scene = sceneItem < 0 ? 0 : sceneItem;
    DaliFunction function;
    function.name = name;
    function.addressByte = addressFrom(addressing, deviceItem, groupItem, DaliCode::SelectorBit);
    if (mode == DaliCode::GoToScene) {
        function.valueByte = DaliCode::valueByte(mode, scene);
    } else if (mode == DaliCode::ScenesUpTo) {
        // Item 4 is stored as scene 5, which daliEditorStateOf turns back into item 4. No
        // selection is stored as 0, which comes back as -1.
        function.valueByte = DaliCode::valueByte(mode, sceneItem < 0 ? 0 : scene + 1);
    } else {
        function.valueByte = DaliCode::valueByte(mode);
    }
    function.keyKind = keyKindOf(function.valueByte, function.addressByte);
    return function;
}

// The factor is 100 / 255: position 255 gives 100 % and 128 gives 50 %. Rounding to whole percents
// shows position 1 as 0 %.
QString levelPercentText(int position) {
    return QString::asprintf("%.0f %%", position * 0.39215686274509803);
}

DaliFunction fixedLevelFromEditor(const QString& name, int position, Addressing addressing, int deviceItem,
                                  int groupItem) {
    DaliFunction function;
    function.name = name;
    // Bits of the position outside LevelMask are dropped, not clamped.
    function.valueByte = static_cast<std::uint8_t>(position & DaliCode::LevelMask);
    // The selector bit stays 0 for a fixed level, unlike the functions built by
    // daliFunctionFromEditor.
    function.addressByte = addressFrom(addressing, deviceItem, groupItem, 0);
    function.keyKind = KeyKind::OneKey;
    return function;
}
