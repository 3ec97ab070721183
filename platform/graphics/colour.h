#pragma once

#include <QColor>

// The named colours the windows are designed with. clNone names no colour: a window or control
// in clNone paints no background of its own.
inline const QColor clBlack{0, 0, 0};
inline const QColor clLime{0, 255, 0};
inline const QColor clBtnFace{212, 208, 200};
inline const QColor clScrollBar{212, 208, 200};
inline const QColor clWindowText{0, 0, 0};
inline const QColor clNone{};
