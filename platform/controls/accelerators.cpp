/*
 * Gives the captions of one menu level distinct accelerator letters in two passes that share the
 * set of taken letters. The first keeps or strips existing marks, the second marks what is left:
 * "&File", "&Find", "Edit" become "&File", "F&ind", "&Edit".
 */
#include "platform/controls/accelerators.h"

#include <QSet>

namespace {

// The index of the character a caption's "&" marks, or -1.
qsizetype markedAt(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return i + 1;
        // Steps over both halves of "&&", so that its second half is not read as a mark on the
        // next character.
        ++i;
    }
    return -1;
}

bool canMark(QChar c) { return c.isLetterOrNumber(); }

} // namespace

QStringList settleAccelerators(const QStringList& captions)
{
    QStringList settled = captions;
    QSet<QChar> taken;
    QList<bool> marked(settled.size(), false);
    for (qsizetype i = 0; i < settled.size(); ++i) {
        const qsizetype at = markedAt(settled[i]);
        if (at < 0)
            continue;
        const QChar letter = settled[i][at].toLower();
        if (canMark(letter) && !taken.contains(letter)) {
            taken.insert(letter);
            marked[i] = true;
        } else {
            settled[i].remove(at - 1, 1);
        }
    }
    for (qsizetype i = 0; i < settled.size(); ++i) {
        if (marked[i])
            continue;
        QString& caption = settled[i];
        for (qsizetype at = 0; at < caption.size(); ++at) {
            if (caption[at] == u'&') { // a plain "&&"
                ++at;
                continue;
            }
            // A caption whose letters and digits are all taken leaves this loop unchanged and
            // stays without a mark.
            const QChar letter = caption[at].toLower();
            if (canMark(letter) && !taken.contains(letter)) {
                taken.insert(letter);
                caption.insert(at, u'&');
                break;
            }
        }
    }
    return settled;
}
