#pragma once

#include <QString>

#include "model/DaliFunction.h"
#include "texts/Texts.h"

// What the DALI function editor shows for a function's codes, and the codes it gives back.
struct DaliEditorState {
    int modeItem = 0;   // -1 when the mode list cannot show the mode (7)
    int sceneItem = 0;  // -1 when the scene list cannot show the scene
    bool sceneEnabled = false;
    Addressing addressing = Addressing::All;
    int deviceItem = 0;
    int groupItem = 0;
};

DaliEditorState daliEditorStateOf(std::uint8_t valueByte, std::uint8_t addressByte);

// The mode names in function order, German or English.
QString daliModeName(int mode, const Texts& texts);
// Items of the scene list for modes 4 ("Gehe zu 0".."Gehe zu 15") and 5 ("Von 0 bis 1".."Von 0 bis
// 15"); none for the other modes.
QStringList sceneItems(int mode, const Texts& texts);

// A DALI function (selector bit 1) from the editor's choices; a mode item of -1 counts as mode 0.
DaliFunction daliFunctionFromEditor(const QString& name, int modeItem, int sceneItem, Addressing addressing,
                                    int deviceItem, int groupItem);

// The level editor: the percentage shown for a slider position, and the fixed dimming value
// (selector bit 0, an even level, one-key) it stores.
QString levelPercentText(int position);
DaliFunction fixedLevelFromEditor(const QString& name, int position, Addressing addressing, int deviceItem,
                                  int groupItem);
