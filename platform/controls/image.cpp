/*
 * Shows one picture and turns mouse events into clicks or a menu. A built-in picture is held as a
 * path until Picture() is called, by painting or by a caller, so code here reads the picture
 * through that method and not from the field.
 */
#include "platform/controls/image.h"

#include "platform/app/guard.h"
#include "platform/graphics/picture_display.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

TImage::TImage(QWidget* parent, const QRect& bounds) : QWidget(parent)
{
    setGeometry(bounds);
}

const TPicture& TImage::Picture() const
{
    // The path is cleared only after loading, so a load that throws is tried again at the next
    // read.
    if (!builtInPending_.isEmpty()) {
        picture_.LoadFromResource(builtInPending_);
        builtInPending_.clear();
    }
    return picture_;
}

void TImage::LoadPicture(const QString& windowsPath)
{
    // Loading comes first: if it throws, a built-in picture still waiting keeps its path.
    picture_.LoadFromFile(windowsPath);
    builtInPending_.clear();
    update();
}

void TImage::LoadBuiltInPicture(const QString& resourcePath)
{
    picture_ = TPicture();
    builtInPending_ = resourcePath;
    update();
}

void TImage::setStretch(bool stretch)
{
    stretch_ = stretch;
    update();
}

void TImage::setCenter(bool centre)
{
    centre_ = centre;
    update();
}

void TImage::paintEvent(QPaintEvent*)
{
    const TPicture& picture = Picture();
    if (picture.isEmpty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, stretch_);
    const QSize size(picture.Width(), picture.Height());
    picture.draw(painter,
                 pictureRect(size, this->size(), stretch_, centre_, picture.kind() == TPicture::Kind::Icon));
}

void TImage::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void TImage::mouseReleaseEvent(QMouseEvent* event)
{
    // Qt sends the release here even when the pointer has left the control, so the position
    // decides whether it was a click.
    const bool click =
        pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && OnClick) guarded(OnClick);
}

void TImage::contextMenuEvent(QContextMenuEvent* event)
{
    // The pointer turns null when the menu is destroyed, and ignoring the event hands it to the
    // parent.
    if (!popupMenu_) {
        event->ignore();
        return;
    }
    popupMenu_->popup(event->globalPos());
}

TImage* pictureControl(QWidget* parent, const QString& name, const QRect& bounds, const QString& art,
                       std::function<void()> onClick)
{
    auto* image = new TImage(parent, bounds);
    image->setObjectName(name);
    image->LoadBuiltInPicture(art);
    image->OnClick = std::move(onClick);
    return image;
}
