/*
 * After a navigation key, selects the view's current row if it is not selected yet; other keys,
 * other selection modes and a view without a current row are left as they are.
 */
#include "platform/controls/moving_keys.h"

#include <QAbstractItemView>
#include <QKeyEvent>

void selectRowMovedTo(QAbstractItemView& list, const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        break;
    default:
        return;
    }
    const QModelIndex row = list.currentIndex();
    if (list.selectionMode() != QAbstractItemView::SingleSelection || !row.isValid()) return;
    if (!list.selectionModel()->isSelected(row))
        list.selectionModel()->select(row, QItemSelectionModel::ClearAndSelect);
}
