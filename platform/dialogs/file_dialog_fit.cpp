#include "platform/dialogs/file_dialog_fit.h"

#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTreeView>
#include <memory>

namespace {

// The detail view's columns, as Qt's file model gives them.
enum Column { Name, Size, Type, Date };

// The widest texts the model can show in a column of bounded texts: a size just below each unit
// from bytes to tebibytes, and a date of two-digit fields in each month, in each half of the day.
QStringList boundedTexts(Column column)
{
    const QLocale locale = QLocale::system();
    QStringList texts;
    if (column == Size) {
        for (qint64 unit = 1024; unit <= (qint64(1) << 50); unit *= 1024)
            texts << locale.formattedDataSize(unit - 1);
    } else if (column == Date) {
        for (int month = 1; month <= 12; ++month)
            for (const int hour : {10, 22})
                texts << locale.toString(QDateTime(QDate(2028, month, 28), QTime(hour, 58)),
                                         QLocale::ShortFormat);
    }
    return texts;
}

// A cell's width for a text, as the view's items measure it.
int cellWidth(const QTreeView& view, const QString& text)
{
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin;
}

// A column's width for its heading and its texts: the bounded ones, and those on show.
int wantedWidth(const QTreeView& view, Column column)
{
    int width = view.header()->sectionSizeHint(column);
    for (const QString& text : boundedTexts(column))
        width = std::max(width, cellWidth(view, text));
    return std::max(width, static_cast<const QAbstractItemView&>(view).sizeHintForColumn(column));
}

void fitColumns(QTreeView& view)
{
    for (const Column column : {Size, Type, Date})
        view.header()->resizeSection(column, wantedWidth(view, column));
}

// How much wider the detail view must be for its columns; nothing while it is not on show.
int columnsShortfall(const QFileDialog& dialog, const QTreeView& view)
{
    if (dialog.viewMode() != QFileDialog::Detail) return 0;
    // The last column stretches over what is left, so its own width tells nothing.
    int columns = view.header()->sectionSize(Name);
    for (const Column column : {Size, Type, Date})
        columns += wantedWidth(view, column);
    // Room for the scroll bar a long folder brings.
    const int scrollBar = view.verticalScrollBar()->isVisible()
                              ? 0
                              : view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
    return columns + scrollBar - view.viewport()->width();
}

// How much wider the file-type list must be for its longest entry.
int typesShortfall(const QComboBox& types)
{
    int longest = 0;
    for (int i = 0; i < types.count(); ++i)
        longest = std::max(longest, types.fontMetrics().horizontalAdvance(types.itemText(i)));
    QStyleOptionComboBox option;
    option.initFrom(&types);
    const QSize wanted = types.style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(longest, types.fontMetrics().height()), &types);
    return wanted.width() - types.width();
}

// Widens the dialog by what it lacks, within its screen; the layout shares the new width out
// among the dialog's parts, so it is measured again. Where the screen is too narrow, the names'
// column gives way, down to the names on show.
void widen(QFileDialog& dialog, QTreeView& view)
{
    const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    const QRect screen = dialog.screen() ? dialog.screen()->availableGeometry() : QRect();
    for (int tries = 0; tries < 4; ++tries) {
        const int missing = std::max(columnsShortfall(dialog, view), types ? typesShortfall(*types) : 0);
        const int room = screen.isValid() ? screen.width() - dialog.frameGeometry().width() : missing;
        const int grow = std::min(missing, room);
        if (grow <= 0) break;
        // Before its first showing the dialog is still to be placed; after, it grows about its middle.
        if (dialog.isVisible())
            dialog.setGeometry(dialog.geometry().adjusted(-grow / 2, 0, grow - grow / 2, 0));
        else
            dialog.resize(dialog.width() + grow, dialog.height());
        if (dialog.layout()) dialog.layout()->activate();
    }
    if (const int missing = columnsShortfall(dialog, view); missing > 0) {
        QHeaderView& header = *view.header();
        const int names = std::max(header.sectionSizeHint(Name),
                                   static_cast<const QAbstractItemView&>(view).sizeHintForColumn(Name));
        header.resizeSection(Name, std::max(names, header.sectionSize(Name) - missing));
    }
}

} // namespace

void fitToItsTexts(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!view || !files) return;
    // What is on show decides, not the rows of a long folder beyond it.
    view->header()->setResizeContentsPrecision(0);
    fitColumns(*view);
    widen(dialog, *view);
    // The file types are known once the folder is listed; the dialog opens on that folder.
    auto listed = std::make_shared<QMetaObject::Connection>();
    *listed = QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog,
                               [&dialog, view, listed](const QString& folder) {
                                   if (QDir(folder) != dialog.directory()) return;
                                   QObject::disconnect(*listed);
                                   fitColumns(*view);
                                   widen(dialog, *view);
                               });
}
