/*
 * Checks settleAccelerators, which takes the captions of one menu level and returns them with
 * their ampersands placed so that no two claim the same character. Whole lists are compared,
 * because the mark a caption gets depends on what the others hold. In the expected lists the marks
 * already present are kept first, the earlier caption winning a clash, and the remaining captions
 * then take their first free character in order.
 */
#include "platform/controls/accelerators.h"
#include "tests/qt_print.h"

#include <gtest/gtest.h>

TEST(Accelerators, DesktopMenuLevelsSettleAsShown)
{
    const QStringList top = {"&Home",
                             "Pantalla",
                             "Cambiar &Fondo",
                             "&Consola de Comandos",
                             "Co&nsola de la Terminal Grafica",
                             "Cdrom",
                             "Disco Flexible",
                             "Explorador de Disco",
                             "&Editar un Texto",
                             "&Visor de Imagenes",
                             "Visor de Te&xto",
                             "Reproducir un &Video o Musica",
                             "Fecha Actual",
                             "Reloj",
                             "&User Master",
                             "&Salir",
                             "Cambiar Interface Grafica"};
    // "&Visor" holds the V, so "&Video" loses its mark and that caption falls back to R.
    // "Explorador" finds E, x and p taken and gets l.
    const QStringList settled = {"&Home",
                                 "&Pantalla",
                                 "Cambiar &Fondo",
                                 "&Consola de Comandos",
                                 "Co&nsola de la Terminal Grafica",
                                 "C&drom",
                                 "D&isco Flexible",
                                 "Exp&lorador de Disco",
                                 "&Editar un Texto",
                                 "&Visor de Imagenes",
                                 "Visor de Te&xto",
                                 "&Reproducir un Video o Musica",
                                 "Fech&a Actual",
                                 "Rel&oj",
                                 "&User Master",
                                 "&Salir",
                                 "Cambiar Interface Grafica"};
    QStringList expected = settled;
    // C belongs to "&Consola" and a to "Fech&a", so m is the first free letter.
    expected.last() = "Ca&mbiar Interface Grafica";
    EXPECT_EQ(settleAccelerators(top), expected);
    EXPECT_EQ(settleAccelerators(expected), expected) << "settling again changes nothing";

    // "&Centrar" comes last and still keeps its C, so "Cambiar" has to take the a.
    EXPECT_EQ(settleAccelerators({"Imagen tamaño Real", "Imagen Ajustada a la pantalla",
                                  "Cambiar Color de Fondo Interno", "&Centrar Fondo"}),
              QStringList({"&Imagen tamaño Real", "I&magen Ajustada a la pantalla",
                           "C&ambiar Color de Fondo Interno", "&Centrar Fondo"}));
}

TEST(Accelerators, AmpersandsMarksAndCharactersThatCannotBeMarked)
{
    struct Case {
        QStringList captions;
        QStringList settled;
    };
    // In the last row neither the empty caption nor the lone ampersand has a character to mark,
    // and both come back unchanged.
    const Case cases[] = {
        {{"A && B", "a"}, {"&A && B", "a"}},  // a plain ampersand is no mark; nothing is left for "a"
        {{"&-x", "y"}, {"-&x", "&y"}},        // a mark on a sign is dropped
        {{"&Ab", "&aC"}, {"&Ab", "a&C"}},     // case does not matter
        {{"1 &2", "22"}, {"1 &2", "22"}},     // digits count; no free character, no mark
        {{"", "&"}, {"", "&"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settleAccelerators(c.captions), c.settled) << c.captions.join(" | ").toStdString();
}
