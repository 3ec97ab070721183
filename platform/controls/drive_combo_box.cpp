/*
 * Lists the drive map's letters and keeps the chosen one in drive_. Every refill rebuilds the
 * entries from the map and selects drive_ again. A change from code goes through setDrive(), a
 * user's choice through picked(), and the two differ in which callbacks run and whether they are
 * guarded.
 */
#include "platform/controls/drive_combo_box.h"

#include "platform/app/guard.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"

#include <QFileInfo>
#include <utility>

namespace {

// What stands beside a letter: the name of the folder or medium a link or mount point leads to
// ("/" for the whole file system); nothing for a drive that is a folder of the map itself.
QString entryText(const DriveMap& drives, QChar letter)
{
    QString text = letter + QStringLiteral(":");
    const std::optional<QString> target = drives.target(letter);
    if (!target) return text;
    const QFileInfo entry(*target);
    // A plain folder named by its own letter would only repeat it, so it shows as "c:" alone.
    if (entry.fileName() == letter && !entry.isSymLink()) return text;
    const QString real = entry.canonicalFilePath();
    // The canonical path is empty when the target does not exist, as with a dangling link.
    if (real.isEmpty()) return text;
    // The root directory has no file name, so its path stands in for one.
    const QString name = real == QStringLiteral("/") ? real : QFileInfo(real).fileName();
    return text + QStringLiteral("  [") + shownName(name) + u']';
}

} // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent, const QRect& bounds)
    : QComboBox(parent), drive_(DriveMap::instance().currentDirectory()[0].toLower())
{
    setGeometry(bounds);
    fill();
    connect(this, &QComboBox::activated, this, &TDriveComboBox::picked);
}

void TDriveComboBox::setDrive(QChar letter)
{
    letter = letter.toLower();
    if (letter == drive_) return;
    drive_ = letter;
    fill();
    if (OnChange) OnChange();
}

void TDriveComboBox::setLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    QPalette own = palette();
    own.setColor(QPalette::Base, colour);
    own.setColor(QPalette::Button, colour);
    own.setColor(QPalette::Text, fontColour);
    own.setColor(QPalette::ButtonText, fontColour);
    setPalette(own);
    if (isVisible())
        setFont(font);
    else
        fontToTake_ = font;
}

void TDriveComboBox::showEvent(QShowEvent* event)
{
    // The stored font is emptied as it is taken, so later showings do not apply it again over a
    // newer one.
    if (fontToTake_) setFont(*std::exchange(fontToTake_, std::nullopt));
    QComboBox::showEvent(event);
}

void TDriveComboBox::showPopup()
{
    fill();
    QComboBox::showPopup();
}

void TDriveComboBox::fill()
{
    const DriveMap& drives = DriveMap::instance();
    QList<QChar> letters = drives.letters();
    // The chosen letter stays on show even once its medium has gone.
    if (!letters.contains(drive_)) {
        letters.append(drive_);
        std::sort(letters.begin(), letters.end());
    }
    // Clearing and refilling moves the current index, which must not reach listeners as a change
    // of drive.
    const QSignalBlocker quiet(this);
    clear();
    for (QChar letter : letters)
        addItem(entryText(drives, letter), QVariant(letter));
    setCurrentIndex(letters.indexOf(drive_));
}

void TDriveComboBox::picked(int index)
{
    const QChar letter = itemData(index).toChar();
    if (letter == drive_) return;
    // OnClick still sees the old letter in Drive(); OnChange, run after the assignment, sees the
    // new one.
    if (OnClick) guarded(OnClick);
    drive_ = letter;
    if (OnChange) guarded(OnChange);
}
