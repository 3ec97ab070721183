// Large texts in the memo, the writing area of the editor and of the text viewers, on offscreen Qt.
// "Large text": a 50 MB text of about 750k lines, read through the text lines and loaded to the
// memo's first paint, against a bare QPlainTextEdit reading and loading the same file in the same
// run; then a keystroke's repaint at the start, middle and end, Ctrl+End from the top, and a save
// against `cp`. "A long line": one line of 5 MB opened, and a keystroke in it, against the same bare
// peer; and an unbroken line of 4 MB replaced by a short text, against that text opened in an empty
// memo. Medians over interleaved rounds.
#include "bench/bench_home.h"
#include "bench/timing.h"
#include "platform/controls/memo.h"
#include "platform/graphics/pixel_font.h"
#include "platform/text/text_lines.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>

namespace {

const QRect kBounds(0, 24, 497, 353); // the editor's writing area
constexpr qsizetype kUnbrokenBytes = 256 << 10;
constexpr qsizetype kReplacedBytes = 4 << 20;

// Lines of Spanish-looking words, 0 to 130 characters long, so some wrap; CR LF line ends.
QByteArray generatedText(qsizetype bytes)
{
    static const char* const words[] = {"casa",   "niño", "canción", "el",      "de",   "árbol",
                                        "camino", "y",    "que",     "Informe", "peña", "mañana",
                                        "la",     "agua", "sol",     "una"};
    std::mt19937 random(7);
    QByteArray text;
    text.reserve(bytes + 256);
    while (text.size() < bytes) {
        const int length = random() % 131;
        const qsizetype start = text.size();
        while (text.size() - start < length) {
            text += words[random() % std::size(words)];
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Runs `change`, then the events until the view has painted once after it.
double msToPaint(QPlainTextEdit* view, const std::function<void()>& change)
{
    struct PaintSpy : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) seen = true;
            return false;
        }
    } spy;
    view->viewport()->installEventFilter(&spy);
    const auto start = BenchClock::now();
    change();
    while (!spy.seen)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double ms = msSince(start);
    view->viewport()->removeEventFilter(&spy);
    return ms;
}

void look(QPlainTextEdit* view)
{
    view->setFont(pixelFont(QStringLiteral("Arial"), 13, {.italic = true}));
    view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

// The bare peer: a plain view with the memo's look, in a window of the editor's size.
struct BareWindow {
    QWidget window;
    QPlainTextEdit* view;
    BareWindow()
    {
        window.resize(497, 426);
        view = new QPlainTextEdit(&window);
        view->setGeometry(kBounds);
        look(view);
        window.show();
        QCoreApplication::processEvents();
    }
};

// The file read and decoded by Qt, given to the bare view.
double openBare(const QString& path)
{
    BareWindow bare;
    return msToPaint(bare.view, [&] {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) bare.view->setPlainText(QString::fromUtf8(file.readAll()));
    });
}

// The memo: the file read as the text lines, loaded as the editor loads it.
struct MemoWindow {
    QWidget window;
    TMemo* memo;
    MemoWindow()
    {
        window.resize(497, 426);
        memo = new TMemo(&window, kBounds, {});
        memo->setLook(Qt::black, pixelFont(QStringLiteral("Arial"), 13, {.italic = true}), Qt::green);
        window.show();
        QCoreApplication::processEvents();
    }
    double open(const QString& windowsPath)
    {
        return msToPaint(memo->editor(), [&] { memo->setLines(readTextLines(windowsPath).lines); });
    }
};

double openMemo(const QString& windowsPath)
{
    MemoWindow w;
    return w.open(windowsPath);
}

// A letter typed with the caret at `position`, to the repaint.
double keystrokeMs(QPlainTextEdit* view, int position)
{
    QTextCursor cursor = view->textCursor();
    cursor.setPosition(position);
    view->setTextCursor(cursor);
    QCoreApplication::processEvents();
    return msToPaint(view, [&] { QTest::keyClick(view, Qt::Key_X); });
}

std::vector<double> keystrokes(QPlainTextEdit* view, int position, int count)
{
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(keystrokeMs(view, position));
    return times;
}

double ratio(const std::vector<double>& ours, const std::vector<double>& theirs)
{
    return median(ours) / median(theirs);
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    const QByteArray large = generatedText(50 << 20);
    QByteArray longLine(5 << 20, 'a');
    for (qsizetype i = 7; i < longLine.size(); i += 8)
        longLine[i] = ' ';
    if (!home.isValid() || !writeFile(home.onDriveC("grande.txt"), large) ||
        !writeFile(home.onDriveC("linea.txt"), longLine) ||
        !writeFile(home.onDriveC("palabra.txt"), QByteArray(kUnbrokenBytes, 'a')) ||
        !writeFile(home.onDriveC("larga.txt"), QByteArray(kReplacedBytes, 'a')) ||
        !writeFile(home.onDriveC("corta.txt"), "una\r\ndos")) {
        std::fprintf(stderr, "cannot write the texts\n");
        return 1;
    }
    QApplication app(argc, argv);

    std::vector<double> ours, theirs;
    for (int i = 0; i < rounds; ++i) {
        theirs.push_back(openBare(home.onDriveC("grande.txt")));
        ours.push_back(openMemo("C:\\grande.txt"));
    }
    std::printf("Large text (%.1f MB, %lld lines, word wrap on) to the first paint (median of %d): memo "
                "%.0f ms, bare QPlainTextEdit %.0f ms, ratio X/Y = %.3f (goal <= 1.1)\n",
                large.size() / 1048576.0, static_cast<long long>(large.count('\n')), rounds, median(ours),
                median(theirs), ratio(ours, theirs));

    {
        MemoWindow w;
        w.open("C:\\grande.txt");
        QPlainTextEdit* view = w.memo->editor();
        const int end = view->document()->characterCount() - 1;
        double worst = 0;
        for (const int at : {0, end / 2, end})
            worst = std::max(worst, median(keystrokes(view, at, 21)));
        const double ctrlEnd = msToPaint(view, [&] {
            view->moveCursor(QTextCursor::Start);
            QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
        });
        // The save's parts: the text taken from the view, encoded, and written, synced and renamed.
        std::vector<double> saves, taking, encoding, copies, syncedCopies;
        for (int i = 0; i < rounds; ++i) {
            auto start = BenchClock::now();
            writeText("C:\\guardado.txt", w.memo->Text(), TextEncoding::Utf8);
            saves.push_back(msSince(start));
            start = BenchClock::now();
            const QString text = w.memo->Text();
            taking.push_back(msSince(start));
            start = BenchClock::now();
            const EncodedText bytes = encodeText(text, TextEncoding::Utf8);
            encoding.push_back(msSince(start));
            const QString copy = home.onDriveC("copia.txt");
            copies.push_back(programMs({"/bin/cp", home.onDriveC("grande.txt"), copy}));
            syncedCopies.push_back(programMs({"/bin/sh", "-c", "cp \"$1\" \"$2\" && sync \"$2\"", "sh",
                                              home.onDriveC("grande.txt"), copy}));
        }
        std::printf("  a keystroke's repaint, worst of start, middle and end %.2f ms (goal <= 16 ms); "
                    "Ctrl+End from the top %.1f ms (goal <= 50 ms)\n",
                    worst, ctrlEnd);
        std::printf("  save %.0f ms (text taken %.0f ms, encoded %.0f ms, the rest written, synced and "
                    "renamed), `cp` %.0f ms, ratio X/Y = %.2f (goal <= 1.5); `cp` then `sync` of the copy "
                    "%.0f ms, ratio %.2f\n",
                    median(saves), median(taking), median(encoding), median(copies), ratio(saves, copies),
                    median(syncedCopies), ratio(saves, syncedCopies));
    }

    {
        BareWindow bare;
        const double bareOpen =
            msToPaint(bare.view, [&] { bare.view->setPlainText(QString::fromLatin1(longLine)); });
        const std::vector<double> bareKeys = keystrokes(bare.view, longLine.size() / 2, 3);
        MemoWindow w;
        const double memoOpen = w.open("C:\\linea.txt");
        const std::vector<double> memoKeys = keystrokes(w.memo->editor(), longLine.size() / 2, 3);
        std::printf("A long line (%.0f MB in one line, a blank every 8 characters): opened in %.0f ms (bare "
                    "QPlainTextEdit %.0f ms); a keystroke in its middle %.0f ms (bare %.0f ms)\n",
                    longLine.size() / 1048576.0, memoOpen, bareOpen, median(memoKeys), median(bareKeys));
    }
    {
        // Without a blank the view's line breaking grows with the square of the line's length.
        MemoWindow w;
        const double open = w.open("C:\\palabra.txt");
        const std::vector<double> keys = keystrokes(w.memo->editor(), kUnbrokenBytes / 2, 1);
        std::printf("  one unbroken word of %lld KB in one line: opened in %.0f ms, a keystroke %.0f ms\n",
                    static_cast<long long>(kUnbrokenBytes >> 10), open, median(keys));
    }
    {
        // The old line goes before the wrapping changes for the new text, or it is laid out again.
        std::vector<double> replaced, fresh;
        for (int i = 0; i < rounds; ++i) {
            MemoWindow empty;
            fresh.push_back(empty.open("C:\\corta.txt"));
            MemoWindow w;
            w.open("C:\\larga.txt");
            replaced.push_back(w.open("C:\\corta.txt"));
        }
        std::printf(
            "  one unbroken line of %lld MB replaced by a two-line text: %.0f ms; the same text opened "
            "in an empty memo %.0f ms\n",
            static_cast<long long>(kReplacedBytes >> 20), median(replaced), median(fresh));
    }
    return 0;
}
