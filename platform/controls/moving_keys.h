#pragma once

class QAbstractItemView;
class QKeyEvent;

// In a single-selection list the keys that move the focus mark (the arrows, Home, End, Page Up
// and Page Down) select the row they reach, also when the mark already stood there: focus puts it
// on the first row without selecting it, and Home must not then leave nothing selected. Called
// once the view has taken the key.
void selectRowMovedTo(QAbstractItemView& list, const QKeyEvent& key);
