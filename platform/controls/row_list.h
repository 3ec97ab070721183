#pragma once

#include <QListView>
#include <QStringListModel>
#include <functional>

// A list of rows of one fixed height, one of which may be selected, laid out without measuring
// each row, so a folder of a hundred thousand names shows at once. OnClick runs through the
// handler guard whenever the user selects a row, with the mouse or the keyboard; the keys that
// move through it select the row they reach.
class TRowList : public QListView {
    Q_OBJECT
public:
    TRowList(QWidget* parent, const QRect& bounds, int rowHeight);

    // The selected row, or -1 when none is.
    int ItemIndex() const;
    void setItemIndex(int index);
    // The rows as shown.
    QStringList Items() const { return model_.stringList(); }
    // Its own colour and font, with the font's colour.
    void setLook(const QColor& colour, const QFont& font, const QColor& fontColour);

    std::function<void()> OnClick;

protected:
    // New rows, none selected.
    void setRows(const QStringList& shown);
    // How far a row's text stands in from the left edge.
    virtual int rowIndent(int /*row*/) const { return 0; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringListModel model_;
    bool pressedOnRow_ = false;
};
