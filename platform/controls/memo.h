#pragma once

#include <QColor>
#include <QFont>
#include <QPlainTextEdit>
#include <optional>

// A text area of lines: it wraps long lines at its right edge and scrolls vertically only, with
// or without a scroll bar; Tab moves the focus on. Its editing view is built at its first
// showing, or when it is first read: building one costs the start-up dearly, and most are never
// shown. Until then it keeps what it was given.
class TMemo : public QWidget {
    Q_OBJECT
public:
    TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines);

    void setLines(const QStringList& lines);
    // Its lines as typed, every character kept; an empty text has none, and a text ending in a
    // line break ends in an empty line.
    QStringList Lines() const;
    // Its lines joined by CR LF, as a file holds them: a large text is given whole, not line by line.
    QString Text() const;
    // Appends a line below the text and a line break after it, as a line of its own: after the
    // last line break when the text ends with one (or is empty), else after a new one. The caret
    // goes to the end.
    void Add(const QString& line);
    void Clear() { setLines({}); }
    QString toPlainText() { return editor()->toPlainText(); }

    void setReadOnly(bool readOnly);
    void setVerticalScrollBar(bool shown);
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
    bool readOnly_ = false;
    bool verticalScrollBar_ = true;
    bool wrapAnywhere_ = false; // a line too long to wrap at word boundaries
    QPlainTextEdit* editor_ = nullptr;
};
