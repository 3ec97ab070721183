#pragma once

#include "platform/graphics/picture.h"

#include <QFrame>

// Where a picture of the given size goes in an area: scaled down to fit, keeping its
// proportions, never scaled up, and centred. Empty for an empty picture.
QRect fittedRect(const QSize& picture, const QRect& area);

// A frame showing a picture fitted into it.
class PictureView : public QFrame {
    Q_OBJECT
public:
    explicit PictureView(QWidget* parent = nullptr) : QFrame(parent) {}

    // Shows a picture drawn afresh at every paint.
    void setPicture(const TPicture& picture);
    // Shows a picture already drawn at some size: painting only shows that image, stretched to the
    // frame until it is drawn for the frame's new size, and nothing when it could not be drawn.
    void setDrawnPicture(const TPicture& picture, const QImage& drawn);
    // The picture shown was drawn beforehand at another size than it is shown at.
    bool drawnAtOtherSize() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect placed() const;

    TPicture picture_;
    bool drawnBeforehand_ = false;
    QImage drawn_;
};
