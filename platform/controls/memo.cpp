#include "platform/controls/memo.h"

#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Wrapping a line at word boundaries, anywhere only where a word is wider than the view, takes
// time that grows with the square of an unbroken run: a 256 KB one takes 6 s, a megabyte a minute
// and a half. A text holding a line this long wraps anywhere instead, which stays linear.
constexpr qsizetype kLongestWordWrappedLine = 16 * 1024;

bool holdsLongLine(const QStringList& lines)
{
    return std::any_of(lines.begin(), lines.end(),
                       [](const QString& line) { return line.size() > kLongestWordWrappedLine; });
}

// The text with CR LF in place of each line break, copied line by line in one pass
// (QString::replace moves the rest of a 50 MB text at each of its lines).
QString withCrLf(const QString& text, QChar lineBreak)
{
    QString joined(text.size() + text.count(lineBreak), Qt::Uninitialized);
    QChar* out = joined.data();
    for (qsizetype from = 0; from < text.size();) {
        qsizetype end = text.indexOf(lineBreak, from);
        if (end < 0) end = text.size();
        out = std::copy(text.constData() + from, text.constData() + end, out);
        if (end < text.size()) {
            *out++ = u'\r';
            *out++ = u'\n';
        }
        from = end + 1;
    }
    return joined;
}

} // namespace

TMemo::TMemo(QWidget* parent, const QRect& bounds, const QStringList& lines) : QWidget(parent)
{
    setGeometry(bounds);
    setLines(lines);
}

QPlainTextEdit* TMemo::editor()
{
    if (editor_) return editor_;
    editor_ = new QPlainTextEdit(this);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    if (wrapAnywhere_) editor_->setWordWrapMode(QTextOption::WrapAnywhere);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setTabChangesFocus(true);
    setVerticalScrollBar(verticalScrollBar_);
    setReadOnly(readOnly_);
    applyLook();
    editor_->setPlainText(text_);
    text_.clear();
    // Typed or pasted: the lines the change reaches are looked at.
    connect(editor_->document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        if (wrapAnywhere_) return;
        const QTextDocument* document = editor_->document();
        for (QTextBlock block = document->findBlock(position);
             block.isValid() && block.position() <= position + added; block = block.next())
            if (block.length() > kLongestWordWrappedLine) {
                wrapAnywhere_ = true;
                editor_->setWordWrapMode(QTextOption::WrapAnywhere);
                return;
            }
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor_);
    // The focus given to the memo before it was built goes to the view.
    setFocusProxy(editor_);
    if (window()->focusWidget() == this) editor_->setFocus();
    // Built while the window shows, so not shown along with the others.
    if (isVisible()) editor_->show();
    return editor_;
}

void TMemo::showEvent(QShowEvent* event)
{
    editor();
    QWidget::showEvent(event);
}

void TMemo::setLines(const QStringList& lines)
{
    wrapAnywhere_ = holdsLongLine(lines);
    if (!editor_) {
        text_ = lines.join(u'\n');
        return;
    }
    // The old text goes first: a change of wrapping lays out again what the view holds, and a long
    // line wrapped at word boundaries costs the square of its length.
    editor_->clear();
    editor_->setWordWrapMode(wrapAnywhere_ ? QTextOption::WrapAnywhere
                                           : QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor_->setPlainText(lines.join(u'\n'));
}

QStringList TMemo::Lines() const
{
    if (!editor_) return text_.isEmpty() ? QStringList() : text_.split(u'\n');
    // The raw text, one paragraph separator between lines: the plain-text export would turn
    // no-break spaces into spaces, and reading block by block costs twice as long.
    const QTextDocument* document = editor_->document();
    if (document->isEmpty()) return {};
    return document->toRawText().split(QChar::ParagraphSeparator);
}

QString TMemo::Text() const
{
    if (!editor_) return withCrLf(text_, u'\n');
    const QTextDocument* document = editor_->document();
    if (document->isEmpty()) return {};
    return withCrLf(document->toRawText(), QChar::ParagraphSeparator);
}

void TMemo::Add(const QString& line)
{
    if (!editor_) {
        wrapAnywhere_ = wrapAnywhere_ || line.size() > kLongestWordWrappedLine;
        text_ += text_.isEmpty() || text_.endsWith(u'\n') ? line + u'\n' : u'\n' + line;
        return;
    }
    QTextCursor end(editor_->document());
    end.movePosition(QTextCursor::End);
    end.insertText(end.block().text().isEmpty() ? line + u'\n' : u'\n' + line);
    editor_->setTextCursor(end);
}

void TMemo::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    if (editor_) editor_->setReadOnly(readOnly);
}

void TMemo::setVerticalScrollBar(bool shown)
{
    verticalScrollBar_ = shown;
    if (editor_) editor_->setVerticalScrollBarPolicy(shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::setLook(const QColor& colour, const QFont& font, const QColor& fontColour)
{
    look_ = Look{colour, font, fontColour};
    if (editor_) applyLook();
}

void TMemo::applyLook()
{
    if (!look_) return;
    QPalette own;
    own.setColor(QPalette::Base, look_->colour);
    own.setColor(QPalette::Text, look_->fontColour);
    editor_->setPalette(own);
    editor_->setFont(look_->font);
}
