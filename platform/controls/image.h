#pragma once

#include "platform/graphics/picture.h"

#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <functional>

class QMenu;

// A picture control: draws its picture stretched, centred or at its own size from the top-left
// corner, clipped to the control; where the picture does not reach, what lies beneath shows.
// A left click runs OnClick through the handler guard; a right click opens its menu, or passes
// to the window when it has none.
class TImage : public QWidget {
    Q_OBJECT
public:
    TImage(QWidget* parent, const QRect& bounds);

    const TPicture& Picture() const;
    // Loads from a Windows path; on failure the picture on show stays and the failure goes on.
    void LoadPicture(const QString& windowsPath);
    // One of the program's own pictures, decoded when it is first drawn or read: the pictures of
    // hidden controls and windows cost nothing at start.
    void LoadBuiltInPicture(const QString& resourcePath);

    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);
    bool Center() const { return centre_; }
    void setCenter(bool centre);

    void setPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    void setHandCursor() { setCursor(Qt::PointingHandCursor); }

    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    mutable TPicture picture_;
    mutable QString builtInPending_;
    bool stretch_ = false;
    bool centre_ = false;
    bool pressed_ = false;
    QPointer<QMenu> popupMenu_;
};

// A picture control as a window's design gives it: its name, its place, one of the program's own
// pictures and what its click runs.
TImage* pictureControl(QWidget* parent, const QString& name, const QRect& bounds, const QString& art,
                       std::function<void()> onClick);
