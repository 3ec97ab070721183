// The explorer's file kind tests: tokens anywhere in the path, case as written.
#include "files/file_kinds.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

TEST(FileKinds, PathsAsTheExplorerSeesThem)
{
    struct Case {
        const char* path;
        bool picture;
        bool previewText;
        bool executeText;
    };
    // Some rows match in an unexpected place: "informes" contains "inf", "combate" contains "bat"
    // and "html" contains "htm", so carta.doc and combate.exe count as text. In C:\bmp\leeme.txt
    // the folder makes it a picture and the extension makes it text, so one path can be both.
    const Case cases[] = {
        {"", false, false, false},
        {"C:\\Fotos\\playa.jpg", true, false, false},
        {"C:\\FOTOS\\PLAYA.JPG", true, false, false},
        {"C:\\Fotos\\Playa.Jpg", true, false, false},
        {"C:\\Fotos\\playa.jpeg", false, false, false},
        {"C:\\Foto.Bmp", false, false, false},
        {"C:\\informes\\carta.doc", false, true, true},
        {"C:\\Juegos\\combate.exe", false, true, true},
        {"C:\\web\\index.html", false, true, true},
        {"C:\\src\\main.cpp", false, false, true},
        {"C:\\src\\UNIT1.PAS", false, false, true},
        {"C:\\bmp\\leeme.txt", true, true, true},
        {"C:\\Docs\\notas.Txt", false, false, false},
        // Mixed-case forms other than "Jpg" are no tokens, and a dot plays no part.
        {"C:\\a.jPG.Htm.Pas.Cpp.Bat.Inf.Bak", false, false, false},
        {"C:\\xjpgx", true, false, false},
    };
    for (const Case& c : cases) {
        const QString path = QString::fromLatin1(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsPicturePath(path), c.picture);
        EXPECT_EQ(IsPreviewTextPath(path), c.previewText);
        EXPECT_EQ(IsExecuteTextPath(path), c.executeText);
    }
}

// Tries the tokens one at a time, because in a longer path a second token could hide that one is
// missing from its table. Source code tokens (pas, cpp) count for executing but not for the
// preview.
TEST(FileKinds, EachTokenCountsAloneInsideAFolderName)
{
    struct Token {
        const char* token;
        bool picture;
        bool previewText;
        bool executeText;
    };
    const Token tokens[] = {
        {"jpg", true, false, false}, {"JPG", true, false, false}, {"Jpg", true, false, false},
        {"bmp", true, false, false}, {"BMP", true, false, false}, {"txt", false, true, true},
        {"inf", false, true, true},  {"bak", false, true, true},  {"TXT", false, true, true},
        {"BAK", false, true, true},  {"INF", false, true, true},  {"bat", false, true, true},
        {"BAT", false, true, true},  {"htm", false, true, true},  {"HTM", false, true, true},
        {"PAS", false, false, true}, {"pas", false, false, true}, {"CPP", false, false, true},
        {"cpp", false, false, true},
    };
    for (const Token& t : tokens) {
        // The letters around the token show that it needs neither a dot nor a word boundary: "jpg"
        // gives C:\xjpgy\z.
        const QString path = QStringLiteral("C:\\x%1y\\z").arg(QLatin1String(t.token));
        SCOPED_TRACE(path.toStdString());
        EXPECT_EQ(IsPicturePath(path), t.picture);
        EXPECT_EQ(IsPreviewTextPath(path), t.previewText);
        EXPECT_EQ(IsExecuteTextPath(path), t.executeText);
    }
}

// The tokens are compared exactly as the table spells them: "Cd" is found inside "xxCdxx", but
// "xxcdxxAB" holds neither "ab" nor "Cd". An empty path or an empty table matches nothing.
TEST(FileKinds, AnyTableOfTokens)
{
    const QStringView tokens[] = {u"ab", u"Cd"};
    EXPECT_TRUE(PathHasToken(u"xxCdxx", tokens));
    EXPECT_TRUE(PathHasToken(u"ab", tokens));
    EXPECT_FALSE(PathHasToken(u"xxcdxxAB", tokens));
    EXPECT_FALSE(PathHasToken(u"", tokens));
    EXPECT_FALSE(PathHasToken(u"ab", {}));
}

} // namespace
