/*
 * Checks typedName against a table that pairs the text of a field with the name expected from it,
 * or with nullopt where the text holds two quoted names.
 */
#include "platform/dialogs/typed_name.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

namespace {

TEST(TypedName, OnePairOfEnclosingQuotesAndTheBlanksAroundGo)
{
    // Blanks outside the quotes go, those inside stay: "  dentro  " in quotes keeps its spaces. A
    // lone quote is no pair, so it stays.
    const struct {
        const char* field;
        std::optional<QString> named;
    } cases[] = {
        {R"(C:\t\a.txt)", R"(C:\t\a.txt)"},
        {R"("C:\t\a.txt")", R"(C:\t\a.txt)"},
        {R"(   "C:\t\a.txt"  )", R"(C:\t\a.txt)"},
        {"  carta.txt\t", "carta.txt"},
        {R"("mis cartas\a b.txt")", R"(mis cartas\a b.txt)"},
        {R"("  dentro  ")", "  dentro  "},
        {R"(""C:\a.txt"")", R"(""C:\a.txt"")"},
        {"", ""},
        {"   ", ""},
        {R"("")", ""},
        {R"(  ""  )", ""},
        {R"("a.txt" "b.txt")", std::nullopt},
        {R"("a.txt""b.txt")", std::nullopt},
        {R"("a.txt" b.txt)", R"("a.txt" b.txt)"},
        {R"("a.txt)", R"("a.txt)"},
        {R"(a.txt")", R"(a.txt")"},
        {R"(di "hola".txt)", R"(di "hola".txt)"},
        {R"(")", R"(")"},
    };
    // An empty name and nullopt compare as different, so blank input must give an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(typedName(QString::fromUtf8(c.field)), c.named) << c.field;
}

} // namespace
