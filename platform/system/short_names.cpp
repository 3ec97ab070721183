#include "platform/system/short_names.h"

#include <QSet>
#include <algorithm>

namespace {

bool isShortNameCharacter(QChar c)
{
    static const QString punctuation = QStringLiteral("!#$%&'()-@^_`{}~");
    return c.unicode() < 128 && (c.isLetterOrNumber() || punctuation.contains(c));
}

bool allShortNameCharacters(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isShortNameCharacter);
}

struct Parts {
    QString base;
    QString extension;
    bool dotted = false;
};

// A leading dot belongs to the base, so ".perfil" is a base without extension.
Parts split(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0) return {name, {}, false};
    return {name.left(dot), name.mid(dot + 1), true};
}

bool isValidShortName(const QString& name)
{
    const Parts parts = split(name);
    if (parts.base.isEmpty() || parts.base.size() > 8 || parts.extension.size() > 3) return false;
    if (parts.dotted && parts.extension.isEmpty()) return false;
    return allShortNameCharacters(parts.base) && allShortNameCharacters(parts.extension);
}

QString cleaned(const QString& text)
{
    QString result;
    for (QChar c : text) {
        if (c == u' ' || c == u'.') continue;
        result += isShortNameCharacter(c) ? c.toUpper() : QChar(u'_');
    }
    return result;
}

bool longNameOrder(const QString& a, const QString& b)
{
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

QMap<QString, QString> shortNames(const QStringList& longNames)
{
    QStringList sorted = longNames;
    std::sort(sorted.begin(), sorted.end(), longNameOrder);

    // A short name never equals another entry's name, whatever its case, nor another short name.
    QSet<QString> taken;
    for (const QString& name : longNames)
        taken.insert(name.toUpper());

    QMap<QString, QString> result;
    QMap<QString, int> lastNumber; // basis and extension -> the last number tried in that series
    for (const QString& name : sorted) {
        if (isValidShortName(name)) continue;
        const Parts parts = split(name);
        const QString basis = cleaned(parts.base).left(6);
        if (basis.isEmpty()) continue;
        const QString extension = cleaned(parts.extension).left(3);
        const QString suffix = extension.isEmpty() ? QString() : u'.' + extension;
        int& number = lastNumber[basis + suffix];
        QString shortName;
        do {
            const QString digits = QString::number(++number);
            // "~10" and beyond eat into the basis so the name stays within eight characters.
            shortName = basis.left(7 - digits.size()) + u'~' + digits + suffix;
        } while (taken.contains(shortName));
        taken.insert(shortName);
        result.insert(shortName, name);
    }
    return result;
}
