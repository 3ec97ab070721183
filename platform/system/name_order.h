#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

struct UCollator;

// The order names are listed in: the collation of a locale, in which case counts only between
// names that are otherwise the same, so Spanish gives "Ábaco, árbol, elefante, éxito, Nadia,
// nube, ñandú, oso, Zeta" and puts "nadia" before "Nadia". Under C or POSIX, or with no locale
// set, it is the order of the characters' codes with case ignored, as the system's own tools sort
// there ("Zeta" before "Ábaco").
class NameOrder {
public:
    // A locale named as LC_ALL names one: "es_ES.UTF-8", "C", "".
    explicit NameOrder(const QString& locale);
    ~NameOrder();
    NameOrder(const NameOrder&) = delete;
    NameOrder& operator=(const NameOrder&) = delete;

    // The locale the user sorts text in: LC_ALL, else LC_COLLATE, else LANG, the first one set.
    static QString userLocale();

    // Appends the key of a text to `keys`, ended by a zero byte. Keys compared as C strings give
    // the order of their texts; texts with the same key (under C, those equal but for case) go in
    // the order of their characters' codes, so that every order is the same each time.
    void appendKey(QStringView text, QByteArray& keys) const;

private:
    UCollator* collator_ = nullptr; // none: character codes
};
