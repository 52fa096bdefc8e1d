#pragma once

class QWidget;

// Makes a dialog at least as wide as its title needs in a window manager's title bar (bold
// text, buttons and icon beside it), so that the title is not cut to "DALI f...".
void keepTitleWhole(QWidget& dialog);
