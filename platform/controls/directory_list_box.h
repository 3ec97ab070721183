#pragma once

#include "platform/controls/row_list.h"

// The folders of one drive of the drive map: its root, the chain down to the current folder,
// then the current folder's sub-folders (neither hidden nor system) in name order. A double-click
// or Enter on a row enters that folder; a single click only selects it and raises OnClick.
class TDirectoryListBox : public TRowList {
    Q_OBJECT
public:
    TDirectoryListBox(QWidget* parent, const QRect& bounds, int rowHeight);

    // Its current folder as a Windows path, spelled as on disk.
    const QString& Directory() const { return folder_; }
    // Enters a folder: it becomes the shell's current directory, the rows are read again and,
    // when the folder differs from the one before, OnChange runs (its failure is the caller's).
    // Fails as DriveMap::setCurrentDirectory() does, keeping the folder and rows it had.
    void setDirectory(const QString& windowsPath);
    QChar Drive() const { return folder_[0].toLower(); }
    // Another letter enters the current folder of that drive; the same letter does nothing.
    void setDrive(QChar letter);

    std::function<void()> OnChange;

protected:
    int rowIndent(int row) const override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void read();
    // The Windows path of the folder a row stands for.
    QString rowPath(int row) const;
    void enterRow(int row);

    QString folder_;
    QStringList chain_;   // on-disk names from the root down to the current folder
    QStringList folders_; // the current folder's sub-folders
};
