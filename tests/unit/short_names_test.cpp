/*
 * Checks the short 8.3 names given to long file names, first as bare lists passed to shortNames(),
 * then with real files reached through DriveMap. The map returned goes from short name to long
 * name, so a name that already fits 8.3 has no entry in it. The first two tests pin exact names.
 * The last one states rules for crowded folders instead, and its files must be on disk before
 * resolve() is asked for them.
 */
#include "platform/system/drives.h"
#include "platform/system/short_names.h"
#include "tests/qt_print.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

TEST(ShortNames, OnlyNamesBeyondEightDotThreeGetOne)
{
    struct Case {
        QStringList names;
        QMap<QString, QString> shortNames;
    };
    // Spaces and leading dots are dropped, characters 8.3 does not allow become "_", and the first
    // six characters left take "~1": "a+b,c;d=e.txt" gives A_B_C_D_E, cut to A_B_C_, hence
    // A_B_C_~1.TXT. Names that fit stay out whatever their case, even one like A-B_C~1.TXT that
    // looks generated.
    const Case cases[] = {
        {{"Archivos de programa", "Internet Navegador", "Mis documentos", "longfilename.html"},
         {{"ARCHIV~1", "Archivos de programa"},
          {"INTERN~1", "Internet Navegador"},
          {"MISDOC~1", "Mis documentos"},
          {"LONGFI~1.HTM", "longfilename.html"}}},
        {{"kelmo.com", "KELMO.COM", "orvik", "A-B_C~1.TXT", "x", "12345678.123"}, {}},
        // Numbered in case-blind order of the long names; another extension is another series.
        {{"LONGFILEB.html", "longfilea.html", "longfilename.txt"},
         {{"LONGFI~1.HTM", "longfilea.html"},
          {"LONGFI~2.HTM", "LONGFILEB.html"},
          {"LONGFI~1.TXT", "longfilename.txt"}}},
        {{"mi fichero.tar.gz", ".perfil", "x[1].txt", "a+b,c;d=e.txt", "año.txt", "abc.", "nota.html "},
         {{"MIFICH~1.GZ", "mi fichero.tar.gz"},
          {"PERFIL~1", ".perfil"},
          {"X_1_~1.TXT", "x[1].txt"},
          {"A_B_C_~1.TXT", "a+b,c;d=e.txt"},
          {"A_O~1.TXT", "año.txt"},
          {"ABC~1", "abc."},
          {"NOTA~1.HTM", "nota.html "}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shortNames(c.names), c.shortNames) << c.names.join(" | ").toStdString();
}

TEST(ShortNames, TenthNameShortensTheBasisToStayWithinEight)
{
    QStringList names;
    // Two digits with a leading zero make the sorted order the numeric one; unpadded, "carpeta 10"
    // would sort before "carpeta 2" and not come tenth.
    for (int i = 1; i <= 10; ++i)
        names += QString("carpeta %1").arg(i, 2, 10, QChar(u'0'));
    const QMap<QString, QString> shorts = shortNames(names);
    // CARPET~9 fills the eight characters exactly; "~10" takes one more, so the basis drops to
    // CARPE.
    EXPECT_EQ(shorts.value("CARPET~9"), "carpeta 09");
    EXPECT_EQ(shorts.value("CARPE~10"), "carpeta 10");
}

namespace {

// Fills the pattern's %1 with 1 to count, unpadded.
QStringList numbered(const QString& pattern, int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names += pattern.arg(i);
    return names;
}

} // namespace

TEST(ShortNames, UniqueInTheirFolderStableAndEachReachesItsOwnFile)
{
    struct Folder {
        const char* name;
        QStringList longNames;  // each needs a short name
        QStringList plainNames; // valid 8.3 names, some looking like generated ones
    };
    // Ten names that all reduce to the basis ABCDE once spaces and inner dots go. Their tenth
    // short name would be ABCDE~10.TXT, which is also what the tenth "abcdefgh" name comes to when
    // ABCDEF loses a letter, so the two series collide.
    const QStringList cleanToAbcde = {"a bcde.txt",    "ab cde.txt",  "abc de.txt",  "abcd e.txt",
                                      "a b cde.txt",   "a bc de.txt", "ab c de.txt", "abc.de.txt",
                                      "a b c d e.txt", "ab.c.de.txt"};
    const Folder folders[] = {
        {"dosdiez", numbered("abcdefgh%1.txt", 10) + cleanToAbcde, {}},
        {"ocupados",
         {"abc de.txt", "abcd e.txt", "a bcde.txt", "longfilename.html", "Archivos de programa"},
         {"ABCDE~1.TXT", "abcde~2.txt", "LONGFI~1.HTM", "archiv~1"}},
        {"cientos", numbered("informe %1.doc", 120), {"INFORM~1.DOC", "inform~2.doc", "INFOR~10.DOC"}},
    };

    QTemporaryDir temp;
    // Folders made under "drives/c" are what this map reaches as C:\.
    const DriveMap map(temp.filePath("drives"), {}, temp.filePath("mountinfo"));
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.name);
        const QString folder = temp.filePath(QString("drives/c/") + f.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QStringList entries = f.longNames + f.plainNames;
        for (const QString& entry : entries) {
            QFile file(folder + "/" + entry);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << entry.toStdString();
        }

        const QMap<QString, QString> shorts = shortNames(entries);
        // A folder's listing has no fixed order, so a short name that depended on it could lead to
        // another file the next time.
        QStringList reversed = entries;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(shortNames(reversed), shorts) << "the same whatever the listing's order";

        // Comparing sorted lists, not sets, catches a long name with two short names as well as
        // one with none, and a plain name that wrongly got one.
        QStringList owners = shorts.values();
        owners.sort();
        QStringList expectedOwners = f.longNames;
        expectedOwners.sort();
        EXPECT_EQ(owners, expectedOwners) << "every long name has exactly one";
        for (auto s = shorts.constBegin(); s != shorts.constEnd(); ++s) {
            // Compared without case, since "abcde~2.txt" on disk already occupies ABCDE~2.TXT.
            for (const QString& entry : entries)
                EXPECT_NE(s.key().compare(entry, Qt::CaseInsensitive), 0)
                    << s.key().toStdString() << " is taken";
            const QString windowsPath = QString("C:\\%1\\%2").arg(f.name, s.key());
            EXPECT_EQ(map.resolve(windowsPath), folder + "/" + s.value()) << windowsPath.toStdString();
        }
        // Plain names that look generated must still lead to themselves, not to a long name's
        // file.
        for (const QString& plain : f.plainNames)
            EXPECT_EQ(map.resolve(QString("C:\\%1\\%2").arg(f.name, plain)), folder + "/" + plain);
    }
}
