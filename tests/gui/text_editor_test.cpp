// The text editor with the real window set: its look and keyboard, the bytes its open and save
// leave on disk, the rules of its dialogs, the clipboard, and a closing that keeps everything.
#include "apps/text_editor.h"
#include "desktop/desktop_window.h"
#include "platform/controls/bit_btn.h"
#include "platform/controls/image.h"
#include "platform/controls/memo.h"
#include "platform/graphics/colour.h"
#include "platform/system/drives.h"
#include "shell/window_references.h"
#include "tests/gui/application_test.h"
#include "tests/gui/modal_helper.h"
#include "tests/gui/window_set_start.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The host folder behind C:\textos. SetUp makes that the current directory, so a bare name typed
// in a file dialog ends up here.
QString textsFolder()
{
    return orvikHome() + "/drives/c/textos/";
}

// A file that cannot be opened gives "(missing)", which keeps it apart from a file of 0 bytes, a
// result one of the save cases expects.
QByteArray bytesOf(const QString& name)
{
    QFile file(textsFolder() + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The ASSERT macros leave only this helper, so after a failed write the calling test still goes
// on.
void writeBytes(const QString& name, const QByteArray& bytes)
{
    QFile file(textsFolder() + name);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// When the button opens a modal dialog, the click returns only after that dialog has closed. Its
// answer must therefore be armed with onNextModal beforehand.
void press(TBitBtn* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

// The name field's text when a file dialog comes up, then the name typed and Enter, or a cancel.
QString answerFileDialog(const QString& typed, QString* preset = nullptr)
{
    // Captured by value because the handler runs after answerFileDialog has returned. Only the
    // pointer `preset` is copied, so the caller's string must live until the dialog has been
    // answered.
    onNextModal([=](QWidget* top) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        ASSERT_NE(dialog, nullptr);
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        if (preset) *preset = name->text();
        // An empty name stands for a cancel. The preset is read before this point, so cancelled
        // dialogs report it too.
        if (typed.isEmpty()) return dialog->reject();
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    return typed;
}

// The answer is armed first, since the click does not come back until the dialog is gone. An empty
// `typed` cancels the open.
void open(const QString& typed, QString* preset = nullptr)
{
    answerFileDialog(typed, preset);
    press(Form7->BitBtn2);
}

void save(const QString& typed, QString* preset = nullptr)
{
    answerFileDialog(typed, preset);
    press(Form7->BitBtn3);
}

// Typed at the end of the text.
void type(const QString& text)
{
    QPlainTextEdit* editor = Form7->Memo1->editor();
    // A button may have taken the focus from an earlier click, so the text gets it back before the
    // keys are sent.
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    // A newline has to go in as the Return key; the other characters are sent as they are, one at
    // a time.
    for (const QChar c : text)
        c == u'\n' ? QTest::keyClick(editor, Qt::Key_Return) : QTest::keyClicks(editor, QString(c));
}

QPalette memoPalette()
{
    return Form7->Memo1->editor()->palette();
}

class TextEditor : public ApplicationTest {
protected:
    // The base set-up comes first and the windows are created before anything touches Form7. The
    // window is opened with Show rather than modally, so the test body keeps control and can press
    // its buttons.
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(textsFolder()));
        startWindowSet();
        DriveMap::instance().setCurrentDirectory("C:\\textos");
        Form7->Show();
        settle();
    }
};

TEST_F(TextEditor, StartsEmptyInLimeItalicArialOnBlackWithTheFocusInTheText)
{
    EXPECT_EQ(Form7->Memo1->Lines(), QStringList());
    QPlainTextEdit* editor = Form7->Memo1->editor();
    EXPECT_EQ(editor->font().family(), "Arial");
    EXPECT_EQ(editor->font().pixelSize(), 13);
    EXPECT_TRUE(editor->font().italic());
    EXPECT_EQ(memoPalette().color(QPalette::Text), clLime);
    EXPECT_EQ(memoPalette().color(QPalette::Base), clBlack);
    EXPECT_EQ(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(QApplication::focusWidget(), editor);

    // Tab goes through the buttons in order, and is never typed.
    const QList<TBitBtn*> buttons = {Form7->BitBtn1, Form7->BitBtn2, Form7->BitBtn3,
                                     Form7->BitBtn4, Form7->BitBtn5, Form7->BitBtn6,
                                     Form7->BitBtn7, Form7->BitBtn8, Form7->BitBtn9};
    const QStringList captions = {"&Nuevo",  "&Abrir", "&Guardar",           "&Copiar",        "&Pegar",
                                  "C&ortar", "&Salir", "&Formato del Texto", "Colo&r de Fondo"};
    // Each Tab goes to whichever widget has the focus, so the walk starts in the text and goes on
    // from the button reached before. One wrong step also upsets the steps after it.
    for (int i = 0; i < buttons.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), buttons[i]) << i;
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        EXPECT_FALSE(buttons[i]->icon().isNull()) << "a glyph on " << captions[i].toStdString();
    }
    // The first Tab was sent to the editor itself, so an empty text shows that it moved the focus
    // and inserted nothing.
    EXPECT_TRUE(editor->toPlainText().isEmpty());
}

TEST_F(TextEditor, BytesOnDiskAfterOpeningAndSaving)
{
    // 5 << 20 is 5,242,880 letters on one line. The loop puts a space at 7, 15, 23 and so on,
    // which leaves word wrap a break after every seven letters.
    QByteArray longLine(5 << 20, 'a');
    for (qsizetype i = 7; i < longLine.size(); i += 8)
        longLine[i] = ' ';
    // Each case goes from `file` on disk to `shown` in the memo to `saved` on disk. A final line
    // end shows as an empty last line: "uno\ndos\n" gives "uno", "dos" and "". The NUL case passes
    // its length, 5 + 1 + 7 = 13, because a plain literal would stop at the NUL. The literal after
    // \xa0 is split so that the "b" is not read as another hex digit.
    const struct {
        const char* why;
        QByteArray file;
        QString typed; // after "&Nuevo", in place of the opened text
        QStringList shown;
        // The same "año €" is stored once as the single bytes f1 and 80 and once as the sequences
        // c3 b1 and e2 82 ac. Both show alike, and each must be saved in the encoding it was
        // opened with.
        QByteArray saved;
    } cases[] = {
        {"CR LF kept", "uno\r\ndos\r\n", {}, {"uno", "dos", ""}, "uno\r\ndos\r\n"},
        {"LF only becomes CR LF", "uno\ndos\n", {}, {"uno", "dos", ""}, "uno\r\ndos\r\n"},
        {"a lone CR becomes CR LF", "uno\rdos", {}, {"uno", "dos"}, "uno\r\ndos"},
        {"the text ends at a NUL", QByteArray("antes\0despues", 13), {}, {"antes"}, "antes"},
        {"Windows-1252 bytes kept", "a\xf1o \x80\r\nfin", {}, {u"año €"_s, "fin"}, "a\xf1o \x80\r\nfin"},
        {"UTF-8 bytes kept",
         "a\xc3\xb1o \xe2\x82\xac\r\nfin",
         {},
         {u"año €"_s, "fin"},
         "a\xc3\xb1o \xe2\x82\xac\r\nfin"},
        {"a no-break space kept",
         "a\xc2\xa0"
         "b",
         {},
         {u"a\u00a0b"_s},
         "a\xc2\xa0"
         "b"},
        {"two typed lines without a final line end", "viejo", "uno\ndos", {"uno", "dos"}, "uno\r\ndos"},
        {"an empty text gives 0 bytes", "", {}, {}, ""},
        {"a line of 5 MB", longLine, {}, {QString::fromLatin1(longLine)}, longLine},
    };
    // The target exists before the first save and is 18 bytes long, while the first result has 10,
    // so bytes left over from the old content would show up.
    writeBytes("salida.txt", "lo que habia antes");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        writeBytes("entrada.txt", c.file);
        open("entrada.txt");
        // Null, not empty, marks a case without typing. When there is text to type, "&Nuevo" first
        // clears the opened one, so "viejo" must not reach the saved file.
        if (!c.typed.isNull()) {
            press(Form7->BitBtn1);
            type(c.typed);
        }
        EXPECT_EQ(Form7->Memo1->Lines(), c.shown);
        save("salida.txt");
        EXPECT_EQ(bytesOf("salida.txt"), c.saved) << "an existing file is replaced without a question";
        // Saving under another name must leave the opened file alone, even where the saved bytes
        // differ, as with LF turned into CR LF.
        EXPECT_EQ(bytesOf("entrada.txt"), c.file);
    }
}

TEST_F(TextEditor, CancelledDialogsKeepTheTextAndWriteNothing)
{
    writeBytes("carta.txt", "querida");
    // No file has been opened yet, so the memo must stay as empty as it started.
    open({});
    EXPECT_EQ(Form7->Memo1->Lines(), QStringList()) << "a cancel before any open changes nothing";

    QString preset;
    open("carta.txt", &preset);
    EXPECT_EQ(preset, "");
    // Changes the memo only. The text on screen now differs from carta.txt, so a cancel that
    // loaded the file again would lose " amiga".
    type(" amiga");
    open({}, &preset);
    EXPECT_EQ(preset, "carta.txt");
    EXPECT_EQ(Form7->Memo1->Lines(), QStringList("querida amiga")) << "a cancel keeps what was typed";

    save({}, &preset);
    EXPECT_EQ(preset, "") << "the save dialog has its own name";
    save("copia.txt");
    EXPECT_EQ(bytesOf("copia.txt"), "querida amiga");
    // Makes the memo differ from copia.txt, so a cancelled save that wrote anyway would be seen on
    // disk.
    type("!");
    save({}, &preset);
    EXPECT_EQ(preset, "copia.txt");
    EXPECT_EQ(bytesOf("copia.txt"), "querida amiga") << "a cancel after a save writes nothing";

    // A text put in by another window leaves both names as they were.
    Form7->LoadText("C:\\textos\\carta.txt");
    save({}, &preset);
    EXPECT_EQ(preset, "copia.txt");
    open({}, &preset);
    EXPECT_EQ(preset, "carta.txt");
}

// Each case brings up two modal windows in a row: the file dialog, answered with the bad name, and
// then the error box. The messages carry full paths, so the bare "nada.txt" is reported under
// C:\textos, the current directory.
TEST_F(TextEditor, FailedOpensAndSavesAreToldAndKeepTheText)
{
    type("mi texto");
    ASSERT_TRUE(QDir().mkpath(textsFolder() + "carpeta.txt"));
    const struct {
        const char* why;
        TBitBtn* button;
        QString typed;
        QString message;
    } cases[] = {
        {"a typed missing file", Form7->BitBtn2, "nada.txt", "Cannot open file C:\\textos\\nada.txt."},
        {"a missing folder", Form7->BitBtn3, "C:\\no\\hay.txt", "Cannot create file C:\\no\\hay.txt."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        answerFileDialog(c.typed);
        // Clicked directly and not through press, so that the whole click, with the boxes it
        // brings up, runs inside errorBoxesDuring.
        const QStringList boxes = errorBoxesDuring([&] { QTest::mouseClick(c.button, Qt::LeftButton); });
        EXPECT_EQ(boxes, QStringList(c.message));
        EXPECT_EQ(Form7->Memo1->Lines(), QStringList("mi texto"));
        EXPECT_TRUE(Form7->isVisible());
    }
}

TEST_F(TextEditor, ClipboardTakesOnlyASelection)
{
    const struct {
        const char* why;
        int from, to; // the selection; equal for none
        // A pointer to member names the button without an object; it is applied to Form7 only at
        // the click.
        TBitBtn* TForm7::*button;
        QString clipboardBefore;
        QString clipboardAfter;
        QString textAfter;
    } cases[] = {
        {"copy without a selection", 3, 3, &TForm7::BitBtn4, "antes", "antes", "hola mundo"},
        {"cut without a selection", 3, 3, &TForm7::BitBtn6, "antes", "antes", "hola mundo"},
        {"copy", 0, 4, &TForm7::BitBtn4, "antes", "hola", "hola mundo"},
        {"cut", 0, 4, &TForm7::BitBtn6, "antes", "hola", " mundo"},
        {"paste over a selection", 0, 4, &TForm7::BitBtn5, "adios", "adios", "adios mundo"},
        {"paste at the caret", 10, 10, &TForm7::BitBtn5, "!", "!", "hola mundo!"},
        {"paste of an empty clipboard", 0, 4, &TForm7::BitBtn5, "", "", "hola mundo"},
    };
    // Text, clipboard and selection are set anew for each case, so no case depends on the one
    // before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Form7->Memo1->setLines({"hola mundo"});
        QApplication::clipboard()->setText(c.clipboardBefore);
        QTextCursor cursor(Form7->Memo1->editor()->document());
        // The first call moves anchor and caret together, the second moves only the caret. 0 and 4
        // select "hola", 3 and 3 select nothing, and 10 is the end of "hola mundo". The cursor is
        // a copy, so nothing changes in the editor until setTextCursor.
        cursor.setPosition(c.from);
        cursor.setPosition(c.to, QTextCursor::KeepAnchor);
        Form7->Memo1->editor()->setTextCursor(cursor);
        press(Form7->*c.button);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboardAfter);
        // Cutting "hola" leaves the space in front of "mundo". Pasting from an empty clipboard
        // must not delete the selection.
        EXPECT_EQ(Form7->Memo1->Lines(), QStringList(c.textAfter));
    }
}

TEST_F(TextEditor, FontAndColourDialogsGiveTheirOwnEvenWhenCancelled)
{
    const QColor teal(0, 128, 128);
    // The first cancel gives the dialog's start font to the text.
    onNextModal([](QWidget* top) {
        auto* dialog = qobject_cast<QFontDialog*>(top);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    press(Form7->BitBtn8);
    // Though cancelled, the dialog has replaced the 13 pixel italic Arial with its own upright 11
    // pixel font, and the lime with the window text colour. The background is not its concern and
    // stays black.
    QFont font = Form7->Memo1->editor()->font();
    EXPECT_EQ(font.family(), "MS Sans Serif");
    EXPECT_EQ(font.pixelSize(), 11);
    EXPECT_FALSE(font.italic());
    EXPECT_EQ(memoPalette().color(QPalette::Text), clWindowText);
    EXPECT_EQ(memoPalette().color(QPalette::Base), clBlack);

    // The order matters, as each run starts from the colour the last one left. The first cancel
    // keeps black although teal was picked in the dialog, confirming takes teal, and the second
    // cancel keeps it.
    const struct {
        bool confirm;
        QColor background;
    } runs[] = {{false, clBlack}, {true, teal}, {false, teal}};
    for (const auto& run : runs) {
        onNextModal([&](QWidget* top) {
            auto* dialog = qobject_cast<QColorDialog*>(top);
            ASSERT_NE(dialog, nullptr);
            dialog->setCurrentColor(teal);
            run.confirm ? dialog->accept() : dialog->reject();
        });
        press(Form7->BitBtn9);
        EXPECT_EQ(memoPalette().color(QPalette::Base), run.background) << "confirm " << run.confirm;
        EXPECT_EQ(memoPalette().color(QPalette::Text), clWindowText) << "the text keeps the font's colour";
    }
}

TEST_F(TextEditor, AcceleratorsPressAndSalirKeepsEverythingForTheNextOpening)
{
    type("borrar");
    // Sent to the editor, not to the button: the accelerator of "&Nuevo" has to work while the
    // text has the focus, and the focus has to stay there.
    QTest::keyClick(Form7->Memo1->editor(), Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(Form7->Memo1->Lines(), QStringList()) << "Alt+N empties the text without a question";
    EXPECT_EQ(QApplication::focusWidget(), Form7->Memo1->editor());
    type("guardado");
    QTest::keyClick(Form7->Memo1->editor(), Qt::Key_S, Qt::AltModifier);
    settle();
    EXPECT_FALSE(Form7->isVisible());

    // Opened again from the desktop, left with a click on "&Salir", and opened once more.
    for (int opening = 0; opening < 2; ++opening) {
        // Opened from the desktop the editor is modal, so the checks and the way out must run in
        // this handler; the click on Image6 returns only once the window has closed.
        onNextModal([](QWidget* top) {
            EXPECT_EQ(top, Form7);
            EXPECT_EQ(Form7->Memo1->Lines(), QStringList("guardado"));
            EXPECT_EQ(Form7->Memo1->editor()->font().family(), "Arial");
            EXPECT_EQ(Form7->focusWidget(), Form7->Memo1->editor()) << "the text has the focus";
            // Leaves the focus on the button as the window closes, so the second round shows that
            // opening puts it back in the text.
            Form7->BitBtn7->setFocus();
            QTest::mouseClick(Form7->BitBtn7, Qt::LeftButton);
        });
        QTest::mouseClick(Form1->Image6, Qt::LeftButton);
        settle();
        EXPECT_FALSE(Form7->isVisible());
    }
}

} // namespace
