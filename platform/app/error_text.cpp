/*
 * Punctuates messages for the error box.
 */
#include "platform/app/error_text.h"

QString errorBoxText(const QString& message)
{
    // back() needs a non-empty string.
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}
