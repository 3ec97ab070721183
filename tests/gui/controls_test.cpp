// Controls whose rules no window test reaches on its own.
#include "platform/app/failure.h"
#include "platform/controls/bit_btn.h"
#include "platform/controls/button.h"
#include "platform/controls/date_time_picker.h"
#include "platform/controls/edit.h"
#include "platform/controls/hot_key.h"
#include "platform/controls/list_box.h"
#include "platform/controls/memo.h"
#include "platform/controls/month_calendar.h"
#include "platform/controls/page_control.h"
#include "platform/controls/static_text.h"
#include "platform/controls/tab_sheet.h"
#include "platform/graphics/glyph_images.h"
#include "platform/graphics/picture.h"
#include "tests/gui/application_test.h"
#include "tests/qt_print.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <functional>

using Controls = ApplicationTest;

// One field takes all the presses in turn, so each row starts from what the row before left: Ctrl
// alone must leave Ctrl+B standing, and a bare C must then clear it.
TEST_F(Controls, HotKeyFieldTakesOnlyCombinationsWithARealModifier)
{
    QWidget window;
    // The combination given at construction is not put to the rule for typed ones: a bare A stays,
    // though pressing C without a modifier empties the field.
    THotKey field(&window, {0, 0, 0, 19}, QKeyCombination(Qt::Key_A));
    EXPECT_EQ(field.HotKey(), QKeyCombination(Qt::Key_A)) << "as designed";
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QKeyCombination held;
    } presses[] = {
        {Qt::Key_B, Qt::ControlModifier, QKeyCombination(Qt::ControlModifier, Qt::Key_B)},
        {Qt::Key_Control, Qt::ControlModifier,
         QKeyCombination(Qt::ControlModifier, Qt::Key_B)}, // modifier alone
        {Qt::Key_C, Qt::NoModifier, QKeyCombination()},
        {Qt::Key_D, Qt::AltModifier | Qt::ShiftModifier,
         QKeyCombination(Qt::AltModifier | Qt::ShiftModifier, Qt::Key_D)},
        {Qt::Key_E, Qt::ShiftModifier, QKeyCombination()}, // Shift alone is no modifier here
    };
    for (const auto& p : presses) {
        // The event goes straight to the field, so the test needs neither a shown window nor the
        // focus, and the field's width of 0 does not matter.
        QTest::keyClick(&field, p.key, p.modifiers);
        EXPECT_EQ(field.HotKey(), p.held) << p.key;
    }
}

TEST_F(Controls, MonthCalendarShowsWholeDayNamesAndTodayLineAtItsDesignedSize)
{
    // Day names differ in length from language to language, so a column wide enough for one locale
    // may cut another's.
    for (const char* name : {"es_ES", "en_US", "de_DE", "fr_FR", "pt_BR"}) {
        SCOPED_TRACE(name);
        // The date window's client area; the calendar reaches two rows below it.
        QWidget window;
        window.setFixedSize(197, 152);
        QFont font("MS Sans Serif");
        font.setPixelSize(11);
        window.setFont(font);
        window.setLocale(QLocale(name));
        TMonthCalendar control(&window, {0, 0, 197, 154}, QDate(2002, 5, 10));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

        auto* days = control.calendar()->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        // An item view keeps this margin, the style's focus margin and one pixel, on both sides of
        // a cell's text. With a style margin of 2 it is 3, and a name 20 pixels wide needs a
        // column of 26.
        const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days) + 1;
        for (int column = 0; column < 7; ++column) {
            // Row 0 of the calendar's model holds the day names and rows 1 to 6 the weeks. The
            // seven columns are all days only because no week numbers are shown, which would take
            // column 0.
            const QModelIndex cell = days->model()->index(0, column);
            // The font is taken from the cell and not from the view, as the calendar may give its
            // heading another one.
            const QFontMetrics metrics(cell.data(Qt::FontRole).value<QFont>());
            const QString dayName = cell.data().toString();
            EXPECT_LE(metrics.horizontalAdvance(dayName) + 2 * margin, days->columnWidth(column))
                << dayName.toStdString() << " is cut short";
            EXPECT_GE(days->rowHeight(0), metrics.height()) << "the day-name row is cut off";
        }
        for (int row = 1; row < 7; ++row) {
            const QFontMetrics metrics(days->model()->index(row, 0).data(Qt::FontRole).value<QFont>());
            EXPECT_GE(days->rowHeight(row), metrics.height()) << "week " << row;
        }

        auto* today = control.findChild<QLabel*>("todayLine");
        ASSERT_NE(today, nullptr);
        // Brought into the window's coordinates, because the limit is the window's edge and not
        // the calendar's: the calendar is 154 high in a window of 152. A line starting at 140 with
        // a height of 13 ends at 153 and is cut, though it still lies within the calendar.
        const QRect text = today->contentsRect().translated(today->mapTo(&window, QPoint()));
        EXPECT_LE(text.top() + today->fontMetrics().height(), window.height()) << "the today line is cut off";
    }
}

TEST_F(Controls, MemoGivenTextLookAndFocusWhileHiddenShowsThemAllAtItsFirstShowing)
{
    QWidget window;
    window.resize(300, 200);
    TMemo memo(&window, {0, 0, 300, 200}, {"primera"});
    // Text, look and focus are all set before the window is shown, and editor() is asked for only
    // afterwards, so the memo itself has to carry the three over to its view.
    memo.setLines({"una", "dos"});
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    memo.setLook(Qt::black, font, Qt::green);
    memo.setFocus();
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QPlainTextEdit* view = memo.editor();
    EXPECT_EQ(view->toPlainText(), "una\ndos");
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->geometry(), memo.rect());
    EXPECT_EQ(view->font().pixelSize(), 16);
    EXPECT_EQ(view->palette().color(QPalette::Base), QColor(Qt::black));
    EXPECT_EQ(view->palette().color(QPalette::Text), QColor(Qt::green));
    // The focus was asked for on the memo, but the keys must reach the text view inside it.
    EXPECT_EQ(QApplication::focusWidget(), view);
    QTest::keyClicks(QApplication::focusWidget(), " tres");
    // Setting the text leaves the cursor at the very start, so the typed text lands before "una"
    // and not after "dos".
    EXPECT_EQ(memo.toPlainText(), " tresuna\ndos") << "typed where the cursor starts";
    memo.Clear();
    EXPECT_EQ(memo.toPlainText(), "");
}

// The accelerator must work from another control without moving the focus, while Enter presses
// only the button that has it: Enter in the entry or on the other button must not run this one.
TEST_F(Controls, ButtonIsPressedByItsAcceleratorAndWhileFocusedBySpaceAndEnterOnly)
{
    QWidget window;
    window.resize(200, 100);
    auto* entry = new QLineEdit(&window);
    TButton run(&window, {100, 0, 75, 25}, "&Ejecutar");
    TButton other(&window, {100, 30, 75, 25}, "&Otro");
    int runs = 0;
    run.OnClick = [&] { ++runs; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    entry->setFocus();

    const struct {
        QWidget* target;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // A running total, not the presses of this row: rows expected to do nothing repeat the
        // number before them.
        int runsAfter;
        QWidget* focusAfter;
    } presses[] = {
        {entry, Qt::Key_Return, Qt::NoModifier, 0, entry}, // no default button
        {entry, Qt::Key_Escape, Qt::NoModifier, 0, entry},
        {entry, Qt::Key_E, Qt::AltModifier, 1, entry}, // the accelerator leaves the focus
        {&other, Qt::Key_Return, Qt::NoModifier, 1, &other},
        {&run, Qt::Key_Return, Qt::NoModifier, 2, &run},
        {&run, Qt::Key_Enter, Qt::KeypadModifier, 3, &run},
        {&run, Qt::Key_Space, Qt::NoModifier, 4, &run},
    };
    for (const auto& p : presses) {
        // Each row sets its own starting focus, so that focusAfter tells whether the key moved it.
        p.target->setFocus();
        QTest::keyClick(p.target, p.key, p.modifiers);
        EXPECT_EQ(runs, p.runsAfter) << p.key;
        EXPECT_EQ(QApplication::focusWidget(), p.focusAfter) << p.key;
    }
    QTest::mouseClick(&run, Qt::LeftButton);
    EXPECT_EQ(runs, 5);
    EXPECT_EQ(QApplication::focusWidget(), &run) << "a click takes the focus";
}

TEST_F(Controls, ButtonFailureReachesTheErrorBoxAndTheNextPressRunsAgain)
{
    QWidget window;
    TButton button(&window, {0, 0, 75, 25}, "&Aceptar");
    int runs = 0;
    button.OnClick = [&] {
        ++runs;
        throw Failure("Cannot make a visible window modal");
    };
    // Set before the click, since the error box is modal and click() returns only once the box has
    // been accepted.
    onNextModal([](QWidget*) {
        // The box ends the message with a full stop that the Failure does not carry.
        EXPECT_EQ(errorBoxOnTop().text, "Cannot make a visible window modal.");
        acceptErrorBox();
    });
    button.click();
    EXPECT_EQ(runs, 1);
}

TEST_F(Controls, ListBoxSelectsBlankRowsKeepsTheSelectionWhileHiddenAndFocusSelectsNothing)
{
    QWidget window;
    window.resize(300, 200);
    TListBox list(&window, {0, 0, 241, 121}, {"uno", "", "tres"});
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    list.setFocus();
    // -1 stands for no selection. The list has a focused row from the start all the same, row 0,
    // and Down goes on from there to row 1 instead of selecting row 0.
    EXPECT_EQ(list.ItemIndex(), -1) << "focus alone";
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(list.ItemIndex(), 1) << "on from the focused first row, to the blank one";
    // Hiding and showing gives the list its focus and show events again; neither may reset the
    // selection.
    window.hide();
    window.show();
    EXPECT_EQ(list.ItemIndex(), 1);
    list.setItemIndex(2);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(list.item(0)->text(), "uno") << "unsorted";
    EXPECT_EQ(list.item(2)->text(), "tres");
    list.setItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
}

TEST_F(Controls, MemoAddsALineAsItsOwnLineAndKeepsEveryCharacter)
{
    QWidget window;
    const struct {
        QStringList before;
        // An empty last string means that the text ends in a line break. {"a", ""} takes the new
        // line in place of that empty last line and keeps one after it, while {"a"} ends without a
        // break and still does after the adding. An empty memo gets the line and a break.
        QStringList after;
    } cases[] = {
        {{}, {" file ok! ", ""}},
        {{"a"}, {"a", " file ok! "}},
        {{"a", ""}, {"a", " file ok! ", ""}},
        {{"", ""}, {"", " file ok! ", ""}},
    };
    // The memo must give the same lines whether or not its text view has been asked for yet, so
    // every case runs both ways.
    for (bool built : {false, true})
        for (const auto& c : cases) {
            TMemo memo(&window, {0, 0, 100, 100}, c.before);
            if (built) memo.editor();
            memo.Add(" file ok! ");
            EXPECT_EQ(memo.Lines(), c.after) << c.before.join('|').toStdString() << " built " << built;
        }
    // Qt's own toPlainText() turns a no-break space into a plain one, so Lines() has to get the
    // text from the view another way. The empty last line must survive as well.
    const QStringList kept = {QString::fromUtf8("no\u00a0break\ttab"), QString()};
    TMemo memo(&window, {0, 0, 100, 100}, kept);
    memo.editor();
    EXPECT_EQ(memo.Lines(), kept);
}

// An unbroken run of a megabyte took a minute and a half to lay out at word boundaries: given,
// typed or pasted, a line that long makes the memo wrap anywhere, and the text stays whole.
TEST_F(Controls, MemoWithALineOfAMegabyteShowsAtOnceAndKeepsIt)
{
    // 1 << 20 is 1,048,576 characters without a space, so there is no word boundary to wrap at.
    const QString word(1 << 20, u'x');
    QWidget window;
    window.resize(500, 400);
    for (const char* way : {"given", "pasted"}) {
        SCOPED_TRACE(way);
        TMemo memo(&window, {0, 0, 497, 353}, {"antes"});
        QElapsedTimer shown;
        shown.start();
        // Here the text is there before the window is first shown; in the other way it enters a
        // view already on show. Both must end up wrapping anywhere.
        if (QString(way) == "given") memo.setLines({"antes", word});
        window.show();
        // repaint() paints at once instead of leaving it to the event loop, so layout and drawing
        // fall within the measured time.
        memo.editor()->repaint();
        if (QString(way) == "pasted") {
            // The cursor starts at the beginning of the text, and without this move the long line
            // would come before "antes".
            memo.editor()->moveCursor(QTextCursor::End);
            memo.editor()->insertPlainText("\n" + word);
            memo.editor()->repaint();
        }
        EXPECT_LT(shown.elapsed(), 5000);
        EXPECT_EQ(memo.Lines(), QStringList({"antes", word}));
        // The next memo is made while the window is hidden, so that show() brings it up with the
        // window.
        window.hide();
    }
}

// Replacing a text whose line is too long to wrap at word boundaries laid that line out again at
// word boundaries first: four megabytes froze the shell for good. Every way a window replaces or
// empties its text takes time linear in the two texts.
TEST_F(Controls, MemoReplacesALineOfFourMegabytesAtOnce)
{
    const QString word(4 << 20, u'x');
    QWidget window;
    window.resize(500, 400);
    window.show();
    const struct {
        const char* name;
        // Acts on a memo that already holds and has painted the long line; only this step and the
        // repaint after it are timed.
        std::function<void(TMemo&)> replace;
        QStringList after;
    } replacements[] = {
        {"new lines",
         [](TMemo& memo) {
             memo.setLines({"una", "dos"});
         },
         {"una", "dos"}},
        {"emptied", [](TMemo& memo) { memo.Clear(); }, {}},
        {"emptied and added to",
         [](TMemo& memo) {
             // Clear leaves a memo with no lines at all, so the added line gets a break after it,
             // as in a memo that was empty from the start.
             memo.Clear();
             memo.Add("file ok!");
         },
         {"file ok!", ""}},
    };
    for (const char* way : {"given", "pasted"})
        for (const auto& r : replacements) {
            SCOPED_TRACE(std::string(way) + ", " + r.name);
            TMemo memo(&window, {0, 0, 497, 353}, {});
            // The window is already on show, and Qt keeps a child made after that hidden until it
            // is shown itself.
            memo.show();
            if (QString(way) == "given")
                memo.setLines({word});
            else
                memo.editor()->insertPlainText(word);
            // Lays the long line out before the clock starts; otherwise that work could be counted
            // against the replacing.
            memo.editor()->repaint();
            QElapsedTimer replacing;
            replacing.start();
            r.replace(memo);
            memo.editor()->repaint();
            EXPECT_LT(replacing.elapsed(), 1000);
            EXPECT_EQ(memo.Lines(), r.after);
        }
}

TEST_F(Controls, StaticTextIsSizedToItsCaptionOnItsOwnColour)
{
    QWidget window;
    QFont font("Serifa Th BT");
    font.setPixelSize(13);
    font.setBold(true);
    TStaticText text(&window, {8, 8}, "Cargando Orvik Pelto...", font, Qt::black, Qt::red);
    window.show();
    // Measured with the same font object, so the expected size holds whichever face the system
    // puts in for the family asked for.
    const QFontMetrics metrics(font);
    EXPECT_EQ(text.size(), QSize(metrics.horizontalAdvance("Cargando Orvik Pelto..."), metrics.height()));
    EXPECT_TRUE(text.autoFillBackground());
    EXPECT_EQ(text.palette().color(QPalette::Window), QColor(Qt::red));
    // An invalid colour asks for no background: the text then lets its parent show through.
    TStaticText clear(&window, {8, 8}, "x", font, Qt::black, QColor());
    EXPECT_FALSE(clear.autoFillBackground());
}

TEST_F(Controls, DatePickerShowsTheShortDateFormatAndIsEditedOneFieldAtATime)
{
    const struct {
        const char* locale;
        QString shown;
    } formats[] = {{"es_ES", "10/5/02"}, {"en_US", "5/10/02"}, {"de_DE", "10.05.02"}};
    // The picker takes its format from the window's locale, which is set before the picker is
    // made. The year has two digits in all three, while day and month follow the locale: 10 May is
    // 10/5/02 in Spanish and 5/10/02 in American English.
    for (const auto& f : formats) {
        QWidget window;
        window.setLocale(QLocale(f.locale));
        TDateTimePicker picker(&window, {8, 256, 377, 21}, QDate(2002, 5, 10));
        EXPECT_EQ(picker.text(), f.shown) << f.locale;
    }

    QWidget window;
    window.setLocale(QLocale("es_ES"));
    window.resize(400, 300);
    // The order of creation is the Tab order: before, picker, after. The picker is thus entered by
    // Tab and must be left by Tab to the last one.
    auto* before = new QLineEdit(&window);
    TDateTimePicker picker(&window, {8, 256, 377, 21}, QDate(2002, 5, 10));
    auto* after = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), &picker);

    const struct {
        Qt::Key key;
        QDate after;
        // The field the picker stands on after the key, which is also where the next row begins.
        QDateTimeEdit::Section field;
    } keys[] = {
        {Qt::Key_Up, {2002, 5, 11}, QDateTimeEdit::DaySection},
        {Qt::Key_Left, {2002, 5, 11}, QDateTimeEdit::DaySection}, // already the first field
        {Qt::Key_Right, {2002, 5, 11}, QDateTimeEdit::MonthSection},
        {Qt::Key_Down, {2002, 4, 11}, QDateTimeEdit::MonthSection},
        {Qt::Key_X, {2002, 4, 11}, QDateTimeEdit::MonthSection}, // no free text
        {Qt::Key_Right, {2002, 4, 11}, QDateTimeEdit::YearSection},
        {Qt::Key_Down, {2001, 4, 11}, QDateTimeEdit::YearSection},
        {Qt::Key_Right, {2001, 4, 11}, QDateTimeEdit::YearSection}, // already the last field
        {Qt::Key_Left, {2001, 4, 11}, QDateTimeEdit::MonthSection},
        {Qt::Key_1, {2001, 1, 11}, QDateTimeEdit::MonthSection}, // a month may have two digits yet
        {Qt::Key_2, {2001, 12, 11}, QDateTimeEdit::YearSection},
    };
    // The keys build on one another. Towards the end 1 makes the month January at once but stays
    // on it, as 10, 11 or 12 may follow; 2 then makes it 12, and since no third digit can come,
    // the picker moves on to the year.
    for (const auto& k : keys) {
        QTest::keyClick(&picker, k.key);
        EXPECT_EQ(picker.Date(), k.after) << k.key;
        EXPECT_EQ(picker.currentSection(), k.field) << k.key;
    }
    // A QDateTimeEdit by itself uses Tab to step through its fields. The month lies before the
    // year here only if the last digit failed to move on, and in either case Tab must go to the
    // next control.
    QTest::keyClick(&picker, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after) << "Tab leaves the date, not for its next field";
}

TEST_F(Controls, DatePickerDropsItsCalendarDownAtItsLeftEdgeAndTakesTheDateChosenThere)
{
    QWidget window;
    window.resize(400, 300);
    TDateTimePicker picker(&window, {8, 256, 377, 21}, QDate(2002, 5, 10));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    picker.setFocus();

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        Qt::Key choice; // pressed in the calendar
        // Each opening starts from the date the one before left: Right goes from the 10th to the
        // 11th, Down a week on to the 18th, and Esc leaves the 18th.
        QDate after;
    } openings[] = {
        {Qt::Key_F4, Qt::NoModifier, Qt::Key_Right, {2002, 5, 11}},
        {Qt::Key_Down, Qt::AltModifier, Qt::Key_Down, {2002, 5, 18}},
        {Qt::Key_F4, Qt::NoModifier, Qt::Key_Escape, {2002, 5, 18}}, // Esc keeps the date
    };
    for (const auto& o : openings) {
        QTest::keyClick(&picker, o.key, o.modifiers);
        // Looked up after the key that opens it, since the picker need not have a calendar before.
        auto* calendar = picker.findChild<QCalendarWidget*>();
        ASSERT_NE(calendar, nullptr);
        QWidget* popup = calendar->window();
        ASSERT_TRUE(popup->isVisible()) << o.key;
        EXPECT_EQ(calendar->selectedDate(), picker.Date()) << "the calendar opens on the date";
        // Offscreen Qt places a moved popup by a frame it does not have: two pixels more.
        const QPoint below = popup->pos() - picker.mapToGlobal(QPoint(0, picker.height()));
        EXPECT_LE(std::abs(below.x()), 2) << "aligned to the left edge, not the right";
        EXPECT_LE(std::abs(below.y()), 2) << "just below";
        // The calendar hands its keys to the day table inside it, its focus proxy, so the event
        // has to be sent there.
        QTest::keyClick(calendar->focusProxy(), o.choice);
        // An arrow key only moves the selection and Return takes it; Esc closes the calendar by
        // itself.
        if (o.choice != Qt::Key_Escape) QTest::keyClick(calendar->focusProxy(), Qt::Key_Return);
        EXPECT_FALSE(popup->isVisible()) << o.key;
        EXPECT_EQ(picker.Date(), o.after) << o.key;
    }

    // A click on the arrow opens it too, and a click on a day chooses that day.
    const QPoint arrow(picker.width() - 5, picker.height() / 2);
    QTest::mouseClick(&picker, Qt::LeftButton, Qt::NoModifier, arrow);
    auto* calendar = picker.findChild<QCalendarWidget*>();
    ASSERT_TRUE(calendar->window()->isVisible());
    auto* days = calendar->findChild<QTableView*>();
    QModelIndex day;
    // Starts below the day names. The first "2" in reading order belongs to the month on show:
    // days left over from the month before are its last ones, and the 2nd of the month after comes
    // later in the table.
    for (int row = 1; row < days->model()->rowCount() && !day.isValid(); ++row)
        for (int column = 0; column < 7 && !day.isValid(); ++column)
            if (days->model()->index(row, column).data().toString() == "2")
                day = days->model()->index(row, column);
    ASSERT_TRUE(day.isValid());
    QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, days->visualRect(day).center());
    EXPECT_FALSE(calendar->window()->isVisible());
    EXPECT_EQ(picker.Date(), QDate(2002, 5, 2));
}

TEST_F(Controls, PageControlShowsTheActivePageAndSwitchesByItsTabs)
{
    QWidget window;
    window.resize(380, 313);
    TPageControl pages(&window, {8, 56, 369, 249});
    auto* found = new TTabSheet(&pages, "Programas Encontrados");
    TButton run(found, {248, 0, 113, 209}, "&Ejecutar");
    auto* search = new TTabSheet(&pages, "Buscar más programas");
    TEdit folder(search, {0, 8, 193, 201});
    // Checked before setActivePage, as making the second page must not take the place of the
    // first.
    EXPECT_EQ(pages.ActivePage(), found) << "the first page, until another is made active";
    pages.setActivePage(search);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(pages.tabText(0), "Programas Encontrados");
    EXPECT_EQ(pages.tabText(1), "Buscar más programas");
    QTabBar* tabs = pages.tabBar();
    const QRect area = QRect(search->mapTo(&pages, QPoint()), search->size());
    // bottom() is the last row of pixels inside the tabs, so the page may overlap the bar by that
    // one row.
    EXPECT_GE(area.top(), tabs->geometry().bottom()) << "the page area lies below the tabs";
    // The edit was placed at (0, 8), which must count from the page's corner and not from that of
    // the whole control.
    EXPECT_EQ(folder.mapTo(&pages, QPoint()), area.topLeft() + QPoint(0, 8)) << "placed within the page";

    const struct {
        const char* step;
        std::function<void()> act;
        // The page expected after the step. The steps run on the same control, so each begins on
        // the page the one before left active.
        TTabSheet* active;
    } steps[] = {
        {"at the first showing", [] {}, search},
        {"hidden and shown again",
         [&] {
             window.hide();
             window.show();
         },
         search},
        {"a click on the first tab",
         [&] { QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center()); }, found},
        {"Ctrl+Tab", [&] { QTest::keyClick(&run, Qt::Key_Tab, Qt::ControlModifier); }, search},
        {"set by the window", [&] { pages.setActivePage(found); }, found},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(pages.ActivePage(), s.active) << s.step;
        // The button lies on one page and the edit on the other, so the two show that the old page
        // goes out of sight and not only that ActivePage() changes.
        EXPECT_EQ(run.isVisible(), s.active == found) << s.step;
        EXPECT_EQ(folder.isVisible(), s.active == search) << s.step;
    }
}

namespace {

// Where the glyph's opaque pixels show in a grab of the button, or (-1, -1).
QPoint glyphAt(const QImage& grab, const QImage& glyph)
{
    // Tries every place where the whole glyph fits, row by row, and returns the first match. For a
    // glyph of 16 by 16 in a button of 257 by 25 that is 242 by 10 places.
    for (int y = 0; y + glyph.height() <= grab.height(); ++y)
        for (int x = 0; x + glyph.width() <= grab.width(); ++x) {
            bool same = true;
            for (int gy = 0; gy < glyph.height() && same; ++gy)
                for (int gx = 0; gx < glyph.width() && same; ++gx)
                    if (qAlpha(glyph.pixel(gx, gy)) == 255)
                        same = grab.pixel(x + gx, y + gy) == glyph.pixel(gx, gy);
            if (same) return {x, y};
        }
    return {-1, -1};
}

} // namespace

TEST_F(Controls, BitButtonDrawsItsGlyphLeftOfTheCaptionOnItsOwnFaceAndGreyWhileDisabled)
{
    const QString bitmap = ":/art/text_editor/glyph_exit.bmp";
    const QList<QImage> images = glyphImages(builtInPicture(bitmap), 2);
    // Stops the test here if the bitmap did not split in two, because images[0] and images[1] are
    // read below without another check.
    ASSERT_EQ(images.size(), 2);
    QWidget window;
    window.resize(300, 60);
    auto* entry = new QLineEdit(&window);
    TBitBtn exit(&window, {0, 30, 257, 25}, "&Salir");
    exit.setGlyph(bitmap, 2);
    int runs = 0;
    exit.OnClick = [&] { ++runs; };
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Keeps the focus off the button for the first grab, which the focused one is later compared
    // with.
    entry->setFocus();

    // The grab may come in another format; in ARGB32 its pixels compare directly with those of the
    // glyph.
    const QImage enabled = exit.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QPoint at = glyphAt(enabled, images[0]);
    ASSERT_NE(at, QPoint(-1, -1)) << "the normal image is on show";
    // 257 / 2 is 128, so the right edge of the 16 pixel glyph may reach no further than the middle
    // of the button.
    EXPECT_LE(at.x() + 16, exit.width() / 2) << "left of the caption, the two centred together";
    // Where the glyph is transparent the button must show its face. The sample is the pixel just
    // left of the glyph in the same row, so a face shaded from top to bottom passes too.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(images[0].pixel(x, y)) == 0)
                ASSERT_EQ(enabled.pixel(at.x() + x, at.y() + y), enabled.pixel(at.x() - 1, at.y() + y))
                    << "the bottom-left colour shows the face at " << x << ", " << y;

    exit.setFocus();
    EXPECT_EQ(glyphAt(exit.grab().toImage().convertToFormat(QImage::Format_ARGB32), images[0]), at)
        << "the normal image while focused";
    entry->setFocus();

    exit.setEnabled(false);
    const QImage disabled = exit.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Both images must be found at the same point, so that the button's glyph does not jump when
    // it is disabled.
    EXPECT_EQ(glyphAt(disabled, images[1]), at) << "the disabled image in its place";
    // Also guards the search itself: if the two images matched alike, the check before this would
    // prove nothing.
    EXPECT_EQ(glyphAt(disabled, images[0]), QPoint(-1, -1));

    exit.setEnabled(true);
    QTest::keyClick(entry, Qt::Key_S, Qt::AltModifier);
    // One run in all, so neither the focus changes nor disabling and enabling pressed the button
    // on the way.
    EXPECT_EQ(runs, 1) << "its accelerator presses it";
    EXPECT_EQ(QApplication::focusWidget(), entry);
}
