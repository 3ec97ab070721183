#pragma once

#include <QComboBox>
#include <functional>
#include <optional>

// One entry per drive letter of the drive map, each with its volume or folder name beside the
// letter. The letters are read again each time its list opens, so media mounted meanwhile show.
// Picking another letter runs OnClick, takes the letter, then runs OnChange, each through the
// handler guard; picking the letter it has does nothing.
class TDriveComboBox : public QComboBox {
    Q_OBJECT
public:
    TDriveComboBox(QWidget* parent, const QRect& bounds);

    // The chosen letter, lower case; it starts as the shell's current drive.
    QChar Drive() const { return drive_; }
    // Shows another letter and runs OnChange (its failure is the caller's); the same does nothing.
    void setDrive(QChar letter);
    // Its own colour and font, with the font's colour. The font is taken at the first showing:
    // a font change builds the box's list, which most boxes never open.
    void setLook(const QColor& colour, const QFont& font, const QColor& fontColour);

    std::function<void()> OnClick;
    std::function<void()> OnChange;

    void showPopup() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();
    void picked(int index);

    QChar drive_;
    std::optional<QFont> fontToTake_;
};
