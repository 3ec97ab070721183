#pragma once

#include <QObject>

// Shift+F10 asks for the focused control's menu, as the menu key does: a keyboard menu request
// goes to the focused control instead of the key.
class MenuKeys : public QObject {
public:
    explicit MenuKeys(QObject* application);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
