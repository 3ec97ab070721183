#include "platform/system/short_names.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

TEST(ShortNames, OnlyNamesBeyondEightDotThreeGetOne)
{
    struct Case {
        QStringList names;
        QMap<QString, QString> shortNames;
    };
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
    for (int i = 1; i <= 10; ++i)
        names += QString("carpeta %1").arg(i, 2, 10, QChar(u'0'));
    const QMap<QString, QString> shorts = shortNames(names);
    EXPECT_EQ(shorts.value("CARPET~9"), "carpeta 09");
    EXPECT_EQ(shorts.value("CARPE~10"), "carpeta 10");
}
