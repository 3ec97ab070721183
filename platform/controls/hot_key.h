#pragma once

#include <QKeyCombination>
#include <QWidget>

// A hot-key entry field: holds a key combination typed into it. A combination without a modifier
// key, or with Shift alone, is invalid and leaves the field empty.
class THotKey : public QWidget {
    Q_OBJECT
public:
    THotKey(QWidget* parent, const QRect& bounds, QKeyCombination hotKey);

    QKeyCombination HotKey() const { return hotKey_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QKeyCombination hotKey_;
};
