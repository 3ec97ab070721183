#pragma once

#include "platform/graphics/picture.h"

#include <QWidget>

class PictureView;
class QLabel;
class QPushButton;

// The pane beside the picture dialog's file list: "Picture:", the current file's name and size,
// the picture fitted into a frame, and a button that shows it at full size in a window of its own.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the file at a Linux path, or "(None)" when it is no picture that loads. A failed
    // load is never reported: the pane only shows no picture.
    void showFile(const QString& linuxPath);

private:
    void showFullSize();

    TPicture picture_;
    QString fileName_;
    QLabel* name_;
    PictureView* view_;
    QPushButton* fullSize_;
};
