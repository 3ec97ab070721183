/*
 * Shows strings as rows through a delegate that fixes their height and shifts each by its indent.
 * Mouse and keyboard both report through OnClick, by different rules: a left press on a row arms
 * the click and the release fires it, even on the row already selected, while a key fires it only
 * when the selected row changed.
 */
#include "platform/controls/row_list.h"

#include "platform/app/guard.h"
#include "platform/controls/moving_keys.h"
#include "platform/controls/own_look.h"

#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace {

class FixedRows : public QStyledItemDelegate {
public:
    FixedRows(const TRowList* list, int height, std::function<int(int)> indent)
        : QStyledItemDelegate(const_cast<TRowList*>(list)), height_(height), indent_(std::move(indent))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        // Only the left edge moves: a row starting at 0 with an indent of 16 is painted from 16
        // on, with 16 pixels less for its text.
        indented.rect.setLeft(option.rect.left() + indent_(index.row()));
        QStyledItemDelegate::paint(painter, indented, index);
    }

private:
    int height_;
    std::function<int(int)> indent_;
};

} // namespace

TRowList::TRowList(QWidget* parent, const QRect& bounds, int rowHeight) : QListView(parent)
{
    setGeometry(bounds);
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // The indent is asked for at painting, not here, so a derived class's rowIndent is the one
    // called.
    setItemDelegate(new FixedRows(this, rowHeight, [this](int row) { return rowIndent(row); }));
}

int TRowList::ItemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TRowList::setItemIndex(int index)
{
    if (index < 0 || index >= model_.rowCount()) {
        clearSelection();
        // Clearing the selection alone would leave the focus mark on its old row.
        setCurrentIndex({});
        return;
    }
    // In single selection this selects the row as well as moving the focus mark.
    setCurrentIndex(model_.index(index));
}

void TRowList::setLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    setOwnLook(*this, colour, font, fontColour);
}

void TRowList::setRows(const QStringList& shown)
{
    model_.setStringList(shown);
    scrollToTop();
}

void TRowList::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    pressedOnRow_ = event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid();
}

void TRowList::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    // Raised once the row is chosen: a drag moves the selection before the button comes up.
    const bool clicked = pressedOnRow_ && event->button() == Qt::LeftButton && ItemIndex() >= 0;
    if (event->button() == Qt::LeftButton) pressedOnRow_ = false;
    if (clicked && OnClick) guarded(OnClick);
}

void TRowList::keyPressEvent(QKeyEvent* event)
{
    const int before = ItemIndex();
    QListView::keyPressEvent(event);
    // Must come before the comparison: Home on a marked but unselected first row turns -1 into 0
    // here, which counts as a change.
    selectRowMovedTo(*this, *event);
    if (ItemIndex() != before && OnClick) guarded(OnClick);
}
