#include "platform/system/name_order.h"

#include <algorithm>
#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace {

// None, "C" or "POSIX", with a code set or modifier ("C.UTF-8") or without; told apart before ICU
// reads the name, which loads half a megabyte of its tables, at the shell's start too.
bool namesCodeOrder(const QString& locale)
{
    qsizetype end = locale.size();
    for (const QChar cut : {u'.', u'@'})
        if (const qsizetype at = locale.indexOf(cut); at >= 0) end = std::min(end, at);
    const QStringView language = QStringView(locale).first(end);
    return language.isEmpty() || language == u"C" || language == u"POSIX";
}

} // namespace

NameOrder::NameOrder(const QString& locale)
{
    if (namesCodeOrder(locale)) return;
    // ICU reads a POSIX name ("es_ES.UTF-8@euro") as its own, but takes C and POSIX for US English.
    char name[ULOC_FULLNAME_CAPACITY] = {};
    UErrorCode status = U_ZERO_ERROR;
    uloc_canonicalize(locale.toLatin1().constData(), name, sizeof name, &status);
    const QByteArrayView canonical(name);
    if (U_FAILURE(status) || canonical.isEmpty() || canonical == "c" || canonical == "posix") return;
    status = U_ZERO_ERROR;
    collator_ = ucol_open(name, &status);
    if (U_FAILURE(status)) {
        ucol_close(collator_);
        collator_ = nullptr;
    }
}

NameOrder::~NameOrder()
{
    ucol_close(collator_);
}

QString NameOrder::userLocale()
{
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"}) {
        const QString locale = qEnvironmentVariable(variable);
        if (!locale.isEmpty()) return locale;
    }
    return {};
}

void NameOrder::appendKey(QStringView text, QByteArray& keys) const
{
    if (!collator_) {
        keys += text.toString().toCaseFolded().toUtf8();
        keys += '\0';
        return;
    }
    const qsizetype at = keys.size();
    const auto key = [&](qsizetype room) {
        keys.resize(at + room);
        return qsizetype(ucol_getSortKey(collator_, text.utf16(), int(text.size()),
                                         reinterpret_cast<uint8_t*>(keys.data() + at), int(room)));
    };
    // A key runs to a few bytes a character; the length given counts its closing zero, and is
    // none only when ICU fails, which leaves the text an empty key.
    const qsizetype room = 4 * text.size() + 16;
    qsizetype length = key(room);
    if (length > room) length = key(length);
    keys.resize(at + std::max<qsizetype>(length, 1));
    if (length <= 0) keys[at] = '\0';
}
