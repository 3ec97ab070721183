#include "platform/dialogs/drive_places.h"

#include "platform/system/drives.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QMap>
#include <QUrl>
#include <functional>

namespace {

// The role under which the file dialog's place lists keep each place's URL.
constexpr int placeUrlRole = Qt::UserRole + 1;

// The file dialog's place lists put a folder's own name back whenever that folder changes, so
// each change is labelled again. Places without a label keep their name.
void keepLabelled(QAbstractItemModel* places, std::function<QString(const QString& folder)> labelFor)
{
    auto relabel = [places, labelFor](const QModelIndex& first, const QModelIndex& last) {
        for (int row = first.row(); row <= last.row(); ++row) {
            const QModelIndex place = places->index(row, 0);
            const QString folder = place.data(placeUrlRole).toUrl().toLocalFile();
            const QString label = folder.isEmpty() ? QString() : labelFor(QDir::cleanPath(folder));
            if (!label.isEmpty() && place.data().toString() != label) places->setData(place, label);
        }
    };
    QObject::connect(places, &QAbstractItemModel::dataChanged, places, relabel);
    if (places->rowCount() > 0) relabel(places->index(0, 0), places->index(places->rowCount() - 1, 0));
}

} // namespace

void presentDrives(QFileDialog& dialog)
{
    const DriveMap& drives = DriveMap::instance();
    QList<QUrl> roots;
    QMap<QString, QString> letterOf;
    for (QChar letter : drives.letters()) {
        if (!drives.isReady(letter)) continue;
        const QString folder = QDir::cleanPath(*drives.target(letter));
        roots << QUrl::fromLocalFile(folder);
        letterOf.insert(folder, letter.toUpper() + u':');
    }
    dialog.setSidebarUrls(roots);

    if (auto* sidebar = dialog.findChild<QListView*>(QStringLiteral("sidebar")))
        keepLabelled(sidebar->model(), [letterOf](const QString& folder) { return letterOf.value(folder); });
    if (auto* lookIn = dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo")))
        keepLabelled(lookIn->model(), [&drives](const QString& folder) {
            return drives.windowsPath(folder).value_or(QString());
        });
}
