#pragma once

class QWidget;

// Places two top-level windows side by side on the first one's screen, centred together, the
// second to the right of the first and never over it. When the screen is too narrow for both,
// the second keeps to the right edge and the first moves left to make room.
void placeSideBySide(QWidget& first, QWidget& second);
