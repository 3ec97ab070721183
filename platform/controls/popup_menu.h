#pragma once

#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <functional>

// A right-click menu. Each time one of its levels opens, the entries' accelerator letters are
// settled anew and kept. Entries run their handlers through the handler guard.
class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QWidget* parent, const QString& name = {});

    // An entry that runs a handler; a picture is drawn squeezed into 16 x 16 beside its caption.
    QAction* addEntry(const QString& name, const QString& caption, std::function<void()> onClick,
                      const QImage& picture = {});
    // An entry that opens the next level.
    TPopupMenu* addLevel(const QString& name, const QString& caption, const QImage& picture = {});

private:
    QIcon squeezed(const QImage& picture);
    void settle();

    QHash<qint64, QIcon> squeezedIcons_;
};
