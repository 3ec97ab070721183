/*
 * Draws a row of buttons and drives a media device from them. Mouse and Space both end in press(),
 * which asks OnClick, has perform() work the device and then derives the new enabled set from the
 * button, the device's abilities and the old set. Painting and hit testing share buttonRect(), so
 * what is drawn is what can be clicked.
 */
#include "platform/controls/media_player.h"

#include "platform/app/guard.h"
#include "platform/controls/player_glyphs.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

TMediaPlayer::TMediaPlayer(QWidget* parent, const QRect& bounds) : QWidget(parent)
{
    setGeometry(bounds);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Playback can end without a press, so the device reports it and the buttons are brought up to
    // date from here.
    device_.onPlaybackEnded = [this] { setEnabledButtons(enabledAfterEnd(device_.abilities(), enabled_)); };
}

QRect TMediaPlayer::buttonRect(TMPBtnType button) const
{
    // Equal widths, each button's right border being its neighbour's left one.
    const int width = (this->width() - 1) / kPlayerButtonCount + 1;
    // Stepping by width - 1 makes neighbours overlap by one pixel. A control 244 wide gives 243 /
    // 9 + 1 = 28, with buttons starting at 0, 27, 54 and the last at 216, ending exactly at 244.
    // Other widths leave up to eight pixels unused at the right.
    return {button * (width - 1), 0, width, height()};
}

int TMediaPlayer::buttonAt(QPoint point) const
{
    // The shared border pixel lies in two buttons; the first match gives it to the left one.
    for (int b = 0; b < kPlayerButtonCount; ++b)
        if (buttonRect(TMPBtnType(b)).contains(point)) return b;
    return -1;
}

void TMediaPlayer::setEnabledButtons(PlayerButtons buttons)
{
    enabled_ = buttons;
    update();
}

void TMediaPlayer::Open()
{
    device_.close();
    // Disabled before the device is opened, so that an open that throws leaves them that way.
    setEnabledButtons({});
    device_.open(fileName_, fileName_);
    setEnabledButtons(enabledAfterOpen(device_.abilities(), device_.playing()));
}

void TMediaPlayer::Play()
{
    device_.play();
}

// Returns whether the action counts as done; on false, press() leaves the enabled buttons alone.
bool TMediaPlayer::perform(TMPBtnType button)
{
    switch (button) {
    case btPlay:
        device_.play();
        return true;
    case btPause:
        return device_.pause();
    case btStop:
        device_.stop();
        return true;
    case btNext:
        device_.next();
        return true;
    case btPrev:
        device_.previous();
        return true;
    case btStep:
        return device_.step();
    case btBack:
        return device_.back();
    case btRecord:
        return device_.record();
    case btEject:
        return device_.eject();
    }
    return false;
}

void TMediaPlayer::press(TMPBtnType button)
{
    // The handler and the device action run under one guard, so a failure in either skips the
    // button update.
    guarded([&] {
        bool doDefault = true;
        if (OnClick) OnClick(button, doDefault);
        if (!doDefault) return;
        if (perform(button)) setEnabledButtons(enabledAfterPress(button, device_.abilities(), enabled_));
    });
}

void TMediaPlayer::mousePressEvent(QMouseEvent* event)
{
    const int b = event->button() == Qt::LeftButton ? buttonAt(event->position().toPoint()) : -1;
    // A press with another mouse button also lands here with -1 and cancels a left press being
    // held.
    pressed_ = b >= 0 && enabled_[b] ? b : -1;
    update();
}

void TMediaPlayer::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const int b = pressed_;
    pressed_ = -1;
    update();
    // The enabled state is checked again, since playback may have ended while the mouse was down.
    if (b >= 0 && buttonAt(event->position().toPoint()) == b && enabled_[b]) press(TMPBtnType(b));
}

void TMediaPlayer::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        focusMark_ = std::max(focusMark_ - 1, 0);
        break;
    case Qt::Key_Right:
        focusMark_ = std::min(focusMark_ + 1, kPlayerButtonCount - 1);
        break;
    case Qt::Key_Space:
        // Holding Space down repeats the key event; only the first one presses.
        if (!event->isAutoRepeat()) press(TMPBtnType(focusMark_));
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    update();
}

void TMediaPlayer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& colours = palette();
    for (int b = 0; b < kPlayerButtonCount; ++b) {
        const QRect r = buttonRect(TMPBtnType(b));
        const bool down = b == pressed_;
        painter.fillRect(r, colours.button());
        // A dark outline shared with the neighbours, a bevel inside it, reversed while held down.
        painter.setPen(colours.shadow().color());
        // A one-pixel pen draws a rectangle one pixel larger than given, hence the smaller size.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        const QRect inner = r.adjusted(1, 1, -2, -2);
        painter.setPen(down ? colours.dark().color() : colours.light().color());
        painter.drawLine(inner.topLeft(), inner.topRight());
        painter.drawLine(inner.topLeft(), inner.bottomLeft());
        painter.setPen(down ? colours.light().color() : colours.dark().color());
        painter.drawLine(inner.bottomLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomRight());
        drawPlayerGlyph(painter, TMPBtnType(b), down ? r.translated(1, 1) : r, enabled_[b]);
        if (b == focusMark_ && hasFocus()) {
            QStyleOptionFocusRect mark;
            mark.initFrom(this);
            mark.rect = r.adjusted(3, 3, -4, -4);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &mark, &painter, this);
        }
    }
}
