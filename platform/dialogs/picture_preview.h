#pragma once

#include "platform/graphics/picture.h"

#include <QWidget>

class PictureView;
class PreviewLoader;
struct PreviewPicture;
class QLabel;
class QPushButton;

// The pane beside the picture dialog's file list: "Picture:", the current file's name and size,
// the picture fitted into a frame, and a button that shows it at full size in a window of its own.
class PicturePreview : public QWidget {
    Q_OBJECT
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    // Shows the file at a Linux path, or "(None)" when it is no picture that loads. The file is
    // loaded in the background: meanwhile the pane shows its name and no picture, and the user
    // may move on to another file. A failed load is never reported: the pane only shows no picture.
    void showFile(const QString& linuxPath);

private:
    void showLoaded(const PreviewPicture& shown);
    void drawForNewSize();
    void showFullSize();

    TPicture picture_;
    QString fileName_;
    QLabel* name_;
    PictureView* view_;
    QPushButton* fullSize_;
    PreviewLoader* loader_;
    QSize drawnFor_; // the area the picture on show was last asked to be drawn for
};
