// Every caption of the shell's windows and file dialogs reads whole at the designed sizes, in the
// fonts the shell installs, and the file dialogs open with every column readable.
#include "platform/app/translations.h"
#include "platform/controls/label.h"
#include "platform/dialogs/open_dialog.h"
#include "platform/dialogs/picture_dialog.h"
#include "platform/dialogs/save_dialog.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"
#include "tests/write_file.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// A caption as it is drawn: where its text lands and the part of the control it may take, in the
// control's coordinates.
struct Drawn {
    // The width of the text is measured in this control's font, and readsWhole climbs from it
    // towards the window, so it has to be a descendant of the window under test.
    QWidget* control;
    QString text;
    // As wide as the text needs, even when that is more than the control has; the excess is what
    // readsWhole finds.
    QRect inked;
    QRect room;
};

// TextShowMnemonic leaves the accelerator's ampersand out of the measure, so "&Cargar Archivo"
// counts as "Cargar Archivo"; a plain text advance would add the width of a character that is not
// drawn.
int textWidth(const QWidget* control, const QString& text)
{
    return control->fontMetrics().size(Qt::TextShowMnemonic, text).width();
}

// A push button centres its glyph and caption together in its contents; a check box starts its
// caption at the left of its contents.
Drawn drawnButton(QAbstractButton* button)
{
    const int width = textWidth(button, button->text());
    if (auto* box = qobject_cast<QCheckBox*>(button)) {
        QStyleOptionButton option;
        // The style works the contents out from the option alone, so the option must first take
        // the size, state and font of the control.
        option.initFrom(box);
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        return {button, button->text(), {room.x(), room.y(), width, room.height()}, room};
    }
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
    // The glyph, its four pixels of gap and the text are centred as one block. In a room of 100
    // from 0, with a glyph part of 20 and a text of 40, the block starts at 20 and the text at 40.
    // A text of 120 without a glyph starts at -10, outside the room, and so fails in readsWhole.
    const int left = room.x() + (room.width() - glyph - width) / 2 + glyph;
    return {button, button->text(), {left, room.y(), width, room.height()}, room};
}

// Every caption a window shows: its labels, static texts, buttons, check boxes, list rows and tabs.
QList<Drawn> captionsOf(QWidget* window)
{
    QList<Drawn> drawn;
    for (QWidget* control : window->findChildren<QWidget*>()) {
        // Visibility is asked relative to the window, so the answer does not depend on the window
        // itself being on show. Controls on a tab page behind the active one are skipped, as their
        // layout may not be settled.
        if (!control->isVisibleTo(window)) continue;
        if (auto* label = qobject_cast<TLabel*>(control)) {
            const QString text = label->Caption();
            drawn += {label, text, {0, 0, textWidth(label, text), label->height()}, label->rect()};
        } else if (auto* label = qobject_cast<QLabel*>(control); label && !label->wordWrap()) {
            // A label that wraps its words does not come here: its text may take several lines,
            // and the width of one unbroken line would condemn it wrongly.
            const QRect room = label->contentsRect();
            drawn += {label,
                      label->text(),
                      {room.topLeft(), QSize(textWidth(label, label->text()), room.height())},
                      room};
        } else if (auto* button = qobject_cast<QAbstractButton*>(control);
                   button && (qobject_cast<QPushButton*>(button) || qobject_cast<QCheckBox*>(button))) {
            drawn += drawnButton(button);
        } else if (auto* list = qobject_cast<QListWidget*>(control)) {
            for (int row = 0; row < list->count(); ++row) {
                // Item rectangles come in the viewport's coordinates. Moving them by the
                // viewport's position brings them to the list's own, which Drawn expects and
                // readsWhole starts from.
                const QRect item = list->visualItemRect(list->item(row)).translated(list->viewport()->pos());
                drawn += {list,
                          list->item(row)->text(),
                          {item.topLeft(), QSize(textWidth(list, list->item(row)->text()), item.height())},
                          list->viewport()->geometry()};
            }
        } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
            // Only the width of a tab's text is judged, hence the height of 1. The room is the
            // part of the tab inside the bar, so a tab pushed past the bar's end has too little of
            // it.
            for (int tab = 0; tab < tabs->count(); ++tab)
                drawn += {tabs, tabs->tabText(tab),
                          QRect(tabs->tabRect(tab).topLeft(), QSize(textWidth(tabs, tabs->tabText(tab)), 1)),
                          tabs->tabRect(tab) & tabs->rect()};
        }
    }
    // Buttons with a glyph alone and blank rows have nothing to read, so they would only add empty
    // entries.
    drawn.removeIf([](const Drawn& d) { return d.text.isEmpty(); });
    return drawn;
}

// Whether the text lands in its room and no control it lies on, nor the window, cuts it off.
bool readsWhole(const Drawn& d, QWidget* window)
{
    if (!d.room.contains(d.inked)) return false;
    QRect inked = d.inked;
    // Each turn moves the rectangle into the parent's coordinates and tests it against the parent,
    // the window being the last one tested. A text at 0..60 in a label placed at x 350 becomes
    // 350..410 and is cut by a parent 400 wide, though it fits its label.
    for (QWidget* w = d.control; w != window; w = w->parentWidget()) {
        inked.translate(w->pos());
        if (!w->parentWidget()->rect().contains(inked)) return false;
    }
    return true;
}

std::string describe(const Drawn& d)
{
    // Each later arg fills the lowest place marker left, so the calls must stay in the order of %3
    // to %8. The family is the face really used, which can differ from the one the font asks for.
    return QStringLiteral("\"%1\" (%2, %3 px of %4): drawn at %5..%6, its room %7..%8")
        .arg(d.text, QFontInfo(d.control->font()).family())
        .arg(d.control->font().pixelSize())
        .arg(d.control->metaObject()->className())
        .arg(d.inked.left())
        .arg(d.inked.right())
        .arg(d.room.left())
        .arg(d.room.right())
        .toStdString();
}

class Captions : public ApplicationTest {};

TEST_F(Captions, EveryWindowsCaptionsReadWholeInTheFacesStandingForTheirFonts)
{
    // The faces the shell installs stand for the fonts the windows were designed in.
    const QMap<QString, QString> faces = {
        {"MS Sans Serif", "Liberation Sans"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
    };
    startWindowSet();
    // Collects what was measured, so that the closing loop can tell a real pass from one where a
    // window or a kind of control was silently passed over.
    QStringList seen;
    for (TForm* window : Application->Forms()) {
        SCOPED_TRACE(window->Caption().toStdString());
        // The style and layouts give their final geometry only to a window on show, so measuring
        // comes after the showing.
        window->show();
        settle();
        for (const Drawn& d : captionsOf(window)) {
            seen << d.text;
            EXPECT_TRUE(readsWhole(d, window)) << describe(d);
            // family() gives the name the font asks for and QFontInfo the face found for it:
            // "Arial" must come out as "Liberation Sans". Fonts outside the table are measured but
            // not held to a face.
            const QString asked = d.control->font().family();
            if (faces.contains(asked)) {
                EXPECT_EQ(QFontInfo(d.control->font()).family(), faces[asked]) << describe(d);
            }
        }
        window->hide();
    }
    for (const char* caption :
         {"Explorerador", "Ejecutar Aplicación con  Windows", "Video Musica, contenido Visual.",
          "Cerrar Zidador Orvik [Volver a Windows]", "&Formato del Texto", "&Cargar Archivo",
          "Buscar más programas", "Vista Previa"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(caption))) << caption << " was looked at";
}

// The columns of the detail view: each as wide as its heading and every text on show, all of them
// within the view; and the file-type list as wide as its longest entry.
QStringList unreadable(QFileDialog* dialog)
{
    QStringList cut;
    auto* view = dialog->findChild<QTreeView*>("treeView");
    const QHeaderView* header = view->header();
    const QAbstractItemModel* files = view->model();
    // The file model lists a folder in the background. Without this line an empty view would count
    // as readable and end the caller's wait too early.
    if (files->rowCount(view->rootIndex()) == 0) return {"nothing listed yet"};
    int columns = 0;
    for (int column = 0; column < header->count(); ++column) {
        const int width = header->sectionSize(column);
        columns += width;
        const QString heading = files->headerData(column, Qt::Horizontal).toString();
        if (header->sectionSizeHint(column) > width) cut << heading;
        for (int row = 0; row < files->rowCount(view->rootIndex()); ++row) {
            const QModelIndex cell = files->index(row, column, view->rootIndex());
            // The first column is held to its heading only; the texts of the others must fit
            // whole.
            if (column > 0 && static_cast<QAbstractItemView*>(view)->sizeHintForIndex(cell).width() > width)
                cut << heading + ": " + cell.data().toString();
        }
    }
    // Columns can each be wide enough and still not fit together: 200, 80, 90 and 120 make 490,
    // too many for a view of 480, which would then have to scroll.
    if (columns > view->viewport()->width()) cut << QStringLiteral("columns past the view");
    auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
    QStyleOptionComboBox option;
    option.initFrom(types);
    // The edit field is the part of the combo box left for text, without the arrow and frame.
    const QRect text =
        types->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, types);
    for (int i = 0; i < types->count(); ++i)
        if (types->fontMetrics().horizontalAdvance(types->itemText(i)) > text.width())
            cut << types->itemText(i);
    return cut;
}

TEST_F(Captions, TheFileDialogsOpenWithEveryColumnAndCaptionReadable)
{
    loadTranslations();
    const QString folder = orvikHome() + "/drives/c/cartas";
    ASSERT_TRUE(QDir().mkpath(folder + "/viejas"));
    // A long name and sizes of five and seven digits give the columns texts of unlike widths to
    // hold.
    writeFile(folder + "/carta larga de nombre.txt", QByteArray(49'200, 'x'));
    writeFile(folder + "/foto.jpg", QByteArray(1'234'567, 'x'));
    DriveMap::instance().setCurrentDirectory("C:\\cartas");

    const struct {
        const char* dialog;
        std::function<void()> run;
    } dialogs[] = {
        {"open", [] { OpenDialog().Execute(); }},
        {"save", [] { SaveDialog().Execute(); }},
        {"picture", [] { PictureDialog().Execute(); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.dialog);
        // Has to be set before run(): Execute() does not come back until its dialog is closed,
        // which this function does at its end.
        onNextModal([](QWidget* top) {
            auto* dialog = qobject_cast<QFileDialog*>(top);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->viewMode(), QFileDialog::Detail);
            // The result is dropped on purpose: the check after it repeats the question and prints
            // the texts still cut, which says more than a time-out.
            static_cast<void>(QTest::qWaitFor([&] { return unreadable(dialog).isEmpty(); }, 3000));
            EXPECT_EQ(unreadable(dialog), QStringList());
            for (const Drawn& caption : captionsOf(dialog))
                EXPECT_TRUE(readsWhole(caption, dialog)) << describe(caption);
            dialog->reject();
        });
        d.run();
    }
}

} // namespace
