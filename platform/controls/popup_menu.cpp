/*
 * Builds a menu level by level and rewrites a level's captions just before it shows. Entries and
 * sublevels both get their icons from squeezed(). A sublevel is itself a TPopupMenu, with its own
 * aboutToShow connection and its own icon cache, so opening one level leaves the captions of the
 * others alone.
 */
#include "platform/controls/popup_menu.h"

#include "platform/app/guard.h"
#include "platform/controls/accelerators.h"

TPopupMenu::TPopupMenu(QWidget* parent, const QString& name) : QMenu(parent)
{
    setObjectName(name);
    connect(this, &QMenu::aboutToShow, this, &TPopupMenu::settle);
}

QAction* TPopupMenu::addEntry(const QString& name, const QString& caption, std::function<void()> onClick,
                              const QImage& picture)
{
    QAction* action = addAction(squeezed(picture), caption);
    action->setObjectName(name);
    onEvent(action, &QAction::triggered, this, std::move(onClick));
    return action;
}

TPopupMenu* TPopupMenu::addLevel(const QString& name, const QString& caption, const QImage& picture)
{
    auto* level = new TPopupMenu(this, name);
    level->setTitle(caption);
    level->setIcon(squeezed(picture));
    level->menuAction()->setObjectName(name);
    addMenu(level);
    return level;
}

QIcon TPopupMenu::squeezed(const QImage& picture)
{
    if (picture.isNull()) return {};
    // A menu gives most of its entries the same picture: it is squeezed once.
    QIcon& icon = squeezedIcons_[picture.cacheKey()];
    // The lookup above inserts a null icon for a new key, so null here means this picture has not
    // been scaled yet.
    if (icon.isNull())
        icon = QIcon(
            QPixmap::fromImage(picture.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return icon;
}

void TPopupMenu::settle()
{
    // Captions and entries must stay index for index: the loop below reads one settled caption for
    // each action.
    const QList<QAction*> entries = actions();
    QStringList captions;
    for (const QAction* a : entries)
        captions << a->text();
    const QStringList settled = settleAccelerators(captions);
    for (qsizetype i = 0; i < entries.size(); ++i)
        entries[i]->setText(settled[i]);
}
