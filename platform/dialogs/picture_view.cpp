/*
 * Fits a picture into a frame and paints it, either drawn afresh or from an image made beforehand.
 * Each setter replaces all the state that painting reads, then asks for a repaint. Painting and
 * the size comparison share placed(), so they agree on the rectangle.
 */
#include "platform/dialogs/picture_view.h"

#include <QPainter>

QRect fittedRect(const QSize& picture, const QRect& area)
{
    if (picture.isEmpty()) return {};
    QSize size = picture;
    // Scaling is skipped when both sides fit, so small pictures keep their size; 400 by 200 in a
    // 100 by 100 area becomes 100 by 50.
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect placed({}, size);
    placed.moveCenter(area.center());
    return placed;
}

void PictureView::setPicture(const TPicture& picture)
{
    picture_ = picture;
    drawnBeforehand_ = false;
    drawn_ = QImage();
    update();
}

void PictureView::setDrawnPicture(const TPicture& picture, const QImage& drawn)
{
    picture_ = picture;
    drawnBeforehand_ = true;
    drawn_ = drawn;
    update();
}

bool PictureView::drawnAtOtherSize() const
{
    return drawnBeforehand_ && !picture_.isEmpty() && drawn_.size() != placed().size();
}

QRect PictureView::placed() const
{
    return fittedRect({picture_.Width(), picture_.Height()}, contentsRect());
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (picture_.isEmpty()) return;
    QPainter painter(this);
    if (!drawnBeforehand_)
        picture_.draw(painter, placed());
    else if (!drawn_.isNull())
        painter.drawImage(placed(), drawn_);
}

void PictureView::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    emit resized();
}
