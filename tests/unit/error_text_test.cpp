/*
 * Checks that errorBoxText adds a full stop when the last character's code is above that of the
 * full stop, and otherwise leaves the text alone.
 */
#include "platform/app/error_text.h"

#include <gtest/gtest.h>

TEST(ErrorText, FullStopOnlyAfterCharactersSortingAfterIt)
{
    struct Case {
        const char16_t* message;
        const char16_t* shown;
    };
    // A colon (0x3A) therefore gains a stop, while a comma (0x2C), a closing bracket (0x29) and a
    // space do not. Empty text stays empty.
    const Case cases[] = {
        {u"Unknown picture file extension (.gif)", u"Unknown picture file extension (.gif)"},
        {u"Cannot open file c:\\orvik\\md.kk", u"Cannot open file c:\\orvik\\md.kk."},
        {u"Cannot make a visible window modal", u"Cannot make a visible window modal."},
        {u"I/O error 21", u"I/O error 21."},
        {u"Ya está.", u"Ya está."},
        {u"¡Hola!", u"¡Hola!"},
        {u"dos puntos:", u"dos puntos:."},
        {u"acento é", u"acento é."},
        {u"blanco ", u"blanco "},
        {u"coma,", u"coma,"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorBoxText(QString::fromUtf16(c.message)), QString::fromUtf16(c.shown));
}
