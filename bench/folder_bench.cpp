// A folder of 100,000 files (mixed case, accents, "ñ") entered in a file list: from the change to
// the list's first paint, against `ls -f | sort -f` on the same folder, both warm and both sorting
// as Spanish does (LC_ALL=es_ES.UTF-8, the peer through the C library's locale); the memory the
// list holds above the idle figure; the repaint at the end of the list against the one at its top;
// and a selection in it (path built and resolved) against a plain stat of the same file. A name
// typed in another case is also timed, against the whole-folder listing and short-naming that a
// look-up used to cost. Medians over interleaved rounds, on offscreen Qt.
#include "bench/bench_home.h"
#include "bench/timing.h"
#include "platform/controls/file_list_box.h"
#include "platform/system/disk_names.h"
#include "platform/system/drives.h"
#include "platform/system/short_names.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kFiles = 100000;

bool makeFolder(const QString& path)
{
    static const char* const words[] = {"Año",   "niño",  "Canción", "ÉXITO", "foto",   "Música",
                                        "DATOS", "ñandú", "Informe", "árbol", "Zapato", "peña"};
    static const char* const extensions[] = {".txt", ".JPG", ".mp3", ".Doc", ""};
    if (!QDir().mkpath(path)) return false;
    const QByteArray folder = QFile::encodeName(path);
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray name = QByteArray(words[i % std::size(words)]) + '_' +
                                QByteArray::number(i * 7919 % kFiles) + extensions[i % std::size(extensions)];
        const int file = open(folder + '/' + name, O_WRONLY | O_CREAT, 0644);
        if (file < 0) return false;
        close(file);
    }
    return true;
}

// Kilobytes the process holds now.
long residentKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Runs the events until the list's rows have been painted once after `change`.
double msToFirstPaint(TFileListBox& list, const std::function<void()>& change)
{
    bool painted = false;
    struct PaintSpy : QObject {
        bool* seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) *seen = true;
            return false;
        }
    } spy;
    spy.seen = &painted;
    list.viewport()->installEventFilter(&spy);
    const auto start = BenchClock::now();
    change();
    while (!painted)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double ms = msSince(start);
    list.viewport()->removeEventFilter(&spy);
    return ms;
}

double repaintMs(TFileListBox& list, int scrollTo)
{
    list.verticalScrollBar()->setValue(scrollTo);
    QCoreApplication::processEvents();
    const auto start = BenchClock::now();
    list.viewport()->repaint();
    return msSince(start);
}

// The look-up a name in another case cost before: the whole folder listed, sorted and short-named.
double oldScanMs(const QString& folder, const QString& component)
{
    const auto start = BenchClock::now();
    QStringList entries =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    entries.sort();
    bool found = false;
    for (const QString& entry : entries)
        if (entry.compare(component, Qt::CaseInsensitive) == 0) found = true;
    if (!found) shortNames(entries);
    return msSince(start);
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 11;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "es_ES.UTF-8");
    // Without the locale the peer would sort by character codes, which costs less.
    if (!std::setlocale(LC_COLLATE, "")) {
        std::fprintf(stderr, "the es_ES.UTF-8 locale is missing: tools/install-deps makes it\n");
        return 1;
    }
    const BenchHome home;
    const QString folder = home.onDriveC("grande");
    if (!home.isValid() || !makeFolder(folder)) {
        std::fprintf(stderr, "cannot make the folder\n");
        return 1;
    }
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C"); // the figures with a full stop, as everywhere else
    QWidget window;
    window.resize(666, 289);
    // As the disk explorer's file list: every file that is not hidden.
    TFileListBox list(&window, {192, 40, 193, 217}, FileTypes{.system = true}, 14);
    window.show();
    QCoreApplication::processEvents();

    const QStringList peer{"/bin/sh", "-c", "ls -f \"$1\" | sort -f > /dev/null", "sh", folder};
    programMs(peer); // warm the cache for both
    msToFirstPaint(list, [&] { list.setDirectory("C:\\grande"); });
    if (list.Items().size() != kFiles) {
        std::fprintf(stderr, "the list holds %lld rows\n", static_cast<long long>(list.Items().size()));
        return 1;
    }
    if (!list.Items().first().startsWith(u"Año") || !list.Items().last().startsWith(u"Zapato")) {
        std::fprintf(stderr, "the list is not in Spanish order\n");
        return 1;
    }
    list.setDirectory("C:\\");
    QCoreApplication::processEvents();
    const long idleKb = residentKb();

    std::vector<double> ours, theirs, ratios;
    long heldKb = 0;
    for (int i = 0; i < rounds; ++i) {
        if (i % 2) theirs.push_back(programMs(peer));
        ours.push_back(msToFirstPaint(list, [&] { list.setDirectory("C:\\grande"); }));
        heldKb = std::max(heldKb, residentKb() - idleKb);
        if (i % 2 == 0) theirs.push_back(programMs(peer));
        ratios.push_back(ours.back() / theirs.back());
        list.setDirectory("C:\\");
        QCoreApplication::processEvents();
    }
    list.setDirectory("C:\\grande");
    QCoreApplication::processEvents();

    std::vector<double> atEnd, atTop;
    for (int i = 0; i < 31; ++i) {
        atEnd.push_back(repaintMs(list, list.verticalScrollBar()->maximum()));
        atTop.push_back(repaintMs(list, 0));
    }

    std::vector<double> selections, stats;
    QStringList selected;
    for (int i = 0; i < 31; ++i) {
        const auto start = BenchClock::now();
        list.setItemIndex(kFiles - 1 - i * 997);
        const std::optional<QString> path = DriveMap::instance().resolve(list.FileName());
        selections.push_back(msSince(start));
        if (!path) {
            std::fprintf(stderr, "the selection does not resolve\n");
            return 1;
        }
        const auto statStart = BenchClock::now();
        struct stat status {};
        stat(nameOnDisk(*path).constData(), &status);
        stats.push_back(msSince(statStart));
        selected << list.FileName();
    }

    std::vector<double> otherCase, oldScans;
    for (int i = 0; i < 5; ++i) {
        const QString typed = selected[i].toUpper();
        const auto start = BenchClock::now();
        if (!DriveMap::instance().resolve(typed)) {
            std::fprintf(stderr, "%s does not resolve\n", qPrintable(typed));
            return 1;
        }
        otherCase.push_back(msSince(start));
        oldScans.push_back(oldScanMs(folder, typed.section(u'\\', -1)));
    }

    std::printf(
        "Folder of %d files entered in a file list (median of %d): first paint %.1f ms, "
        "`ls -f | sort -f` (es_ES.UTF-8) %.1f ms, ratio X/Y = %.3f (goal <= 1.0); memory above idle %.1f MB "
        "(goal <= 25 MB)\n",
        kFiles, rounds, median(ours), median(theirs), median(ratios), heldKb / 1024.0);
    std::printf("  repaint at its end %.2f ms, at its top %.2f ms (goal <= 16 ms); selecting an entry "
                "(path built and resolved) %.3f ms, a stat of it %.3f ms (goal <= 20 ms)\n",
                median(atEnd), median(atTop), median(selections), median(stats));
    std::printf("  a name typed in another case resolved %.1f ms, the whole-folder scan it replaced "
                "%.1f ms\n",
                median(otherCase), median(oldScans));
    return 0;
}
