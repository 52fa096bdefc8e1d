#pragma once

class QTreeView;

// Gives every row of a list the same height: enough for a row's picture and for capitals with
// accents above them ("Ä", "É"), which reach higher than the font's usual ascent.
void giveRowsOneHeight(QTreeView& list);
