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

    void setPicture(const TPicture& picture);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
};
