#pragma once

#include <QLineEdit>

// A one-line text entry in its window's font.
class TEdit : public QLineEdit {
    Q_OBJECT
public:
    TEdit(QWidget* parent, const QRect& bounds);
};
