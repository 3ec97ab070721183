#include "platform/app/form.h"

#include "platform/app/application.h"
#include "platform/app/close_box_only.h"
#include "platform/app/failure.h"
#include "platform/app/frame_extents.h"
#include "platform/app/modal_scope.h"
#include "platform/app/window_manager.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/pixel_font.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>

TForm::TForm(const FormDesign& design)
    // Not on top before it is on the screen: mapped on top, a window keeps that place for good under
    // some window managers. It takes the place once it is the active window.
    : QWidget(nullptr, flagsFor(design.border, false)), border_(design.border), placement_(design.placement),
      maximised_(design.maximised), stayOnTop_(design.stayOnTop)
{
    setWindowTitle(design.caption);
    if (placement_ == Placement::Designed) move(design.place);
    if (border_ == BorderStyle::Sizeable || maximised_)
        resize(design.clientSize);
    else
        setFixedSize(design.clientSize);
    setColour(design.colour);
    setDesignFont(QStringLiteral("MS Sans Serif"), 11);
    if (!design.icon.isEmpty()) setWindowIcon(QIcon(QPixmap::fromImage(builtInPicture(design.icon))));
}

Qt::WindowFlags TForm::flagsFor(BorderStyle border, bool onTop)
{
    Qt::WindowFlags flags;
    switch (border) {
    case BorderStyle::None:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case BorderStyle::Dialog:
        // A plain window, not a dialog: a dialog that names no window as its owner stands, for most
        // window managers, above every window of the shell, and a window let go of by the desktop
        // must lie below it.
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::ToolWindow:
        flags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    case BorderStyle::Sizeable:
        flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        break;
    }
    if (onTop) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void TForm::setEffectiveStayOnTop(bool onTop)
{
    // Over the whole screen and active, it covers the others already, and where the state would
    // lower it, it goes without.
    if (onTop && maximised_ && aboveStateLowersFullScreen()) onTop = false;
    const Qt::WindowFlags flags = flagsFor(border_, onTop);
    if (flags == windowFlags()) return;
    // Changing the flags of a created window through QWidget would re-create it.
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
}

void TForm::setColour(const QColor& colour)
{
    colour_ = colour;
    if (!colour.isValid()) {
        setAutoFillBackground(false);
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    setAutoFillBackground(true);
}

void TForm::setDesignFont(const QString& family, int pixelHeight, bool bold, bool italic,
                          const QColor& colour)
{
    setFont(pixelFont(family, pixelHeight, {.bold = bold, .italic = italic}));
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
}

void TForm::placeForFirstShowing()
{
    if (shownBefore_) return;
    shownBefore_ = true;
    if (maximised_) {
        setGeometry(screen()->geometry());
        return;
    }
    QRect area;
    if (placement_ == Placement::MainFormCentre && Application->MainForm())
        area = Application->MainForm()->frameGeometry();
    else if (placement_ == Placement::DesktopCentre)
        area = screen()->virtualGeometry();
    else
        return;
    // Centred by its outer frame, whose size only the window manager knows until it has framed the
    // window; the client area goes inside it.
    const QMargins frame = frameExtentsBeforeShowing(*this);
    const QSize outer = (rect() + frame).size();
    const QPoint corner(std::max(0, area.left() + (area.width() - outer.width()) / 2),
                        std::max(0, area.top() + (area.height() - outer.height()) / 2));
    setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size()));
}

void TForm::showAndRaise()
{
    if (border_ != BorderStyle::None) offerOnlyTheCloseBox(*this);
    placeForFirstShowing();
    if (maximised_) setWindowState(windowState() | Qt::WindowFullScreen);
    show();
    raise();
    activateWindow();
}

void TForm::Show()
{
    if (isVisible()) {
        Application->keepAboveTop(*this);
        raise();
        activateWindow();
        return;
    }
    showAndRaise();
}

void TForm::Minimize()
{
    if (isMinimized()) return;
    // The window manager would take the windows kept above it to the icon with it.
    Application->updateStayOnTop(TApplication::activeWindow(), this);
    setWindowState(windowState() | Qt::WindowMinimized);
}

void TForm::Maximize()
{
    const Qt::WindowStates maximised = maximised_ ? Qt::WindowFullScreen : Qt::WindowMaximized;
    if (windowState() == maximised) return;
    // Qt maps an iconified window again when its minimised state is taken away.
    setWindowState(maximised);
    Application->updateStayOnTop();
    if (isVisible()) raise();
}

int TForm::ShowModal()
{
    if (isVisible() || !isEnabled() || modalShowing_)
        throw Failure(QStringLiteral("Cannot make a visible window modal"));
    modalShowing_ = true;
    modalResult_ = 0;
    TForm* focusedBefore = Application->FocusedForm();
    {
        ModalScope scope(this);
        showAndRaise();
        // Its activation handler runs now, whenever the window manager gets round to it.
        Application->formActivated(this);
        for (;;) {
            if (!Application->Terminated() && modalResult_ == 0) {
                QEventLoop loop;
                modalLoop_ = &loop;
                Application->runLoop(loop);
                modalLoop_ = nullptr;
            }
            if (Application->Terminated()) {
                modalResult_ = 2;
                break;
            }
            if (modalResult_ != 0) {
                if (guarded([this] { FormClose(); })) break;
                modalResult_ = 0;
            }
        }
        Application->restoreFocusedForm(focusedBefore);
        // The activation goes back before the window goes, so that the window manager never has
        // to pick a window for it: openbox would pick the desktop and put it over the others.
        scope.end();
        hide();
    }
    modalShowing_ = false;
    return modalResult_;
}

void TForm::setModalResult(int result)
{
    modalResult_ = result;
    if (result != 0 && modalLoop_) modalLoop_->quit();
}

void TForm::Close()
{
    if (modalShowing_) {
        setModalResult(2);
        return;
    }
    FormClose();
    if (this == Application->MainForm())
        Application->Terminate();
    else
        hide();
}

void TForm::closeEvent(QCloseEvent* event)
{
    // The window manager's close box: we hide or end ourselves, and a window disabled by a modal
    // showing takes no input, close requests included.
    event->ignore();
    if (isEnabled()) guarded([this] { Close(); });
}

void TForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) Application->formActivated(this);
    QWidget::changeEvent(event);
}

void TForm::contextMenuEvent(QContextMenuEvent* event)
{
    if (popupMenu_) {
        popupMenu_->popup(event->globalPos());
        return;
    }
    // A menu asked for from the keyboard, which the focused control has none for, is the one a
    // right click at that place would open: the menu of the control beneath it. A control may
    // stand at the window's edge or past it.
    const QPoint place(std::clamp(event->pos().x(), 0, width() - 1),
                       std::clamp(event->pos().y(), 0, height() - 1));
    QWidget* beneath = childAt(place);
    if (event->reason() == QContextMenuEvent::Keyboard && !askingBeneath_ && beneath &&
        beneath != focusWidget() && !beneath->isAncestorOf(focusWidget())) {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, beneath->mapFrom(this, place),
                                  event->globalPos());
        // Ignored there, the request comes back up here.
        askingBeneath_ = true;
        QApplication::sendEvent(beneath, &request);
        askingBeneath_ = false;
        if (request.isAccepted()) return;
    }
    event->ignore();
}
