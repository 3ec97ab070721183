#pragma once

#include <QListWidget>

// A list of rows, unsorted, one of which may be selected; blank rows are rows like the others.
// The selection stays while the list is hidden. The keys that move through it select the row
// they reach.
class TListBox : public QListWidget {
    Q_OBJECT
public:
    TListBox(QWidget* parent, const QRect& bounds, const QStringList& items);

    // The selected row, or -1 when none is. Focus alone selects nothing.
    int ItemIndex() const;
    void setItemIndex(int index);
    // Its own colour and font, with the font's colour.
    void setLook(const QColor& colour, const QFont& font, const QColor& fontColour);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
