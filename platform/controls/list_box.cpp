#include "platform/controls/list_box.h"

#include "platform/controls/moving_keys.h"
#include "platform/controls/own_look.h"

#include <QKeyEvent>

TListBox::TListBox(QWidget* parent, const QRect& bounds, const QStringList& items) : QListWidget(parent)
{
    setGeometry(bounds);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    addItems(items);
}

int TListBox::ItemIndex() const
{
    // Asks for selected rows, not the current row, since Qt can make a row current without
    // selecting it.
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::setItemIndex(int index)
{
    if (index < 0 || index >= count()) {
        // Selection and current row are separate in Qt, so both are dropped.
        clearSelection();
        setCurrentRow(-1);
        return;
    }
    setCurrentRow(index);
}

void TListBox::setLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    setOwnLook(*this, colour, font, fontColour);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    QListWidget::keyPressEvent(event);
    selectRowMovedTo(*this, *event);
}
