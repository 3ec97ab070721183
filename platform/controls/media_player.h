#pragma once

#include "platform/media/media_device.h"
#include "platform/media/player_buttons.h"

#include <QWidget>
#include <functional>

// The multimedia player control: nine buttons in one row (play, pause, stop, next, previous, step,
// back, record, eject) of equal width, neighbours sharing their border line, working the device
// opened for its file. Which buttons are enabled follows the device's abilities and play state.
// A press is a mouse release over the button that took the press; a disabled button ignores the
// mouse. With the focus, Left and Right move a mark between the buttons and Space presses the
// marked one, even one drawn disabled.
class TMediaPlayer : public QWidget {
    Q_OBJECT
public:
    TMediaPlayer(QWidget* parent, const QRect& bounds);

    QString FileName() const { return fileName_; }
    // Only stored: nothing is opened.
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    // Closes the device open, then opens one for the file and waits until it is ready. Fails with
    // the multimedia system's message, leaving no device open and every button disabled.
    void Open();
    // Plays from the current position and returns at once; fails with "No MCI device open".
    // The buttons stay as they are.
    void Play();

    bool isButtonEnabled(TMPBtnType button) const { return enabled_[button]; }
    bool isPlaying() const { return device_.playing(); }
    bool isDeviceOpen() const { return device_.isOpen(); }
    QRect buttonRect(TMPBtnType button) const;

    // Raised before each button's action, through the handler guard; clearing DoDefault skips the
    // action.
    std::function<void(TMPBtnType Button, bool& DoDefault)> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void press(TMPBtnType button);
    bool perform(TMPBtnType button);
    int buttonAt(QPoint point) const;
    void setEnabledButtons(PlayerButtons buttons);

    MediaDevice device_;
    QString fileName_;
    PlayerButtons enabled_;
    int focusMark_ = btPlay;
    int pressed_ = -1; // the button holding the mouse press
};
