#pragma once

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <optional>

// A text area of lines: it wraps long lines at its right edge and scrolls vertically only. Its
// editing view is built at its first showing, or when it is first read: building one costs the
// start-up dearly, and most are never shown. Until then it keeps what it was given.
class TMemo : public QWidget {
    Q_OBJECT
public:
    TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines);

    void setLines(const QStringList& lines);
    void Clear() { setLines({}); }
    QString toPlainText() { return editor()->toPlainText(); }
    // Its own colour and font, with the font's colour.
    void setLook(const QColor& colour, const QFont& font, const QColor& fontColour);

    // The editing view, built now if it was not yet.
    QPlainTextEdit* editor();

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Look {
        QColor colour;
        QFont font;
        QColor fontColour;
    };
    void applyLook();

    QString text_;
    std::optional<Look> look_;
    QPlainTextEdit* editor_ = nullptr;
};
