#include "platform/dialogs/picture_view.h"

#include <QPainter>

QRect fittedRect(const QSize& picture, const QRect& area)
{
    if (picture.isEmpty()) return {};
    QSize size = picture;
    if (size.width() > area.width() || size.height() > area.height())
        size.scale(area.size(), Qt::KeepAspectRatio);
    QRect placed({}, size);
    placed.moveCenter(area.center());
    return placed;
}

void PictureView::setPicture(const TPicture& picture)
{
    picture_ = picture;
    update();
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (picture_.isEmpty()) return;
    QPainter painter(this);
    picture_.draw(painter, fittedRect({picture_.Width(), picture_.Height()}, contentsRect()));
}
