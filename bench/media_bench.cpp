// Media: a wave file opened in the player control, from the open to play being enabled, against a
// bare Qt Multimedia program loading the same file; each a fresh process on offscreen Qt, so both
// pay for starting the multimedia system, in alternating runs. Then the CPU a playing medium
// costs, the player control's against gst-play-1.0 playing the same file, both read from the
// kernel's per-thread run times over the same stretch of the playback. Sound goes to no audio
// device: no sound server, the system's sinks set aside.
#include "bench/bench_home.h"
#include "bench/timing.h"
#include "platform/app/failure.h"
#include "platform/controls/media_player.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <cstdio>

namespace {

constexpr int kOpenRounds = 15;
constexpr int kPlayRounds = 3;
constexpr int kPlaySeconds = 10;
// The stretch of the playback measured, past the start and before the end.
constexpr int kFromMs = 2000;
constexpr int kToMs = 8000;

// The control in this process: "open" prints the milliseconds to play enabled, "play" plays to
// the end.
int runControl(const QString& mode, const QString& windowsPath)
{
    TMediaPlayer player(nullptr, {0, 0, 253, 30});
    player.setFileName(windowsPath);
    try {
        const auto start = BenchClock::now();
        player.Open();
        if (!player.isButtonEnabled(btPlay)) return 1;
        if (mode == "open") {
            std::printf("%.3f\n", msSince(start));
            return 0;
        }
        player.Play();
    } catch (const Failure& failure) {
        std::fprintf(stderr, "%s\n", qPrintable(failure.message()));
        return 1;
    }
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!player.isPlaying()) QCoreApplication::quit();
    });
    watch.start(250);
    return QCoreApplication::exec();
}

QProcessEnvironment quietEnvironment(const BenchHome& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PULSE_SERVER", "unix:" + home.onDriveC("no-sound-server"));
    env.insert("GST_PLUGIN_FEATURE_RANK",
               "pulsesink:NONE,alsasink:NONE,jackaudiosink:NONE,pipewiresink:NONE");
    return env;
}

// The number a child prints, or a negative one when it fails.
double printedMs(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    if (!child.waitForFinished(30000) || child.exitCode() != 0) return -1;
    bool ok = false;
    const double ms = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? ms : -1;
}

// Run time of every thread of a process so far, in milliseconds.
double cpuMs(qint64 pid)
{
    double ns = 0;
    for (const QString& task :
         QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(QStringLiteral("/proc/%1/task/%2/schedstat").arg(pid).arg(task));
        if (stat.open(QIODevice::ReadOnly)) ns += stat.readAll().split(' ').value(0).toDouble();
    }
    return ns / 1e6;
}

// The CPU a player takes over the measured stretch of its playback; negative when it fails.
double playingCpuMs(const QProcessEnvironment& env, const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.setProcessEnvironment(env);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.setStandardErrorFile(QProcess::nullDevice());
    child.start(program, arguments);
    if (!child.waitForStarted()) return -1;
    QThread::msleep(kFromMs);
    const double before = cpuMs(child.processId());
    QThread::msleep(kToMs - kFromMs);
    const double after = cpuMs(child.processId());
    if (!child.waitForFinished(30000) || child.exitCode() != 0) return -1;
    return after - before;
}

bool makeTone(const QString& path, int seconds)
{
    return QProcess::execute("sox", {"-n", "-r", "44100", "-c", "2", path, "synth", QString::number(seconds),
                                     "sine", "440"}) == 0;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == "--control") return runControl(args[2], args[3]);

    const BenchHome home;
    if (!home.isValid() || !makeTone(home.onDriveC("corto.wav"), 1) ||
        !makeTone(home.onDriveC("largo.wav"), kPlaySeconds)) {
        std::fprintf(stderr, "cannot make the sound files (sox)\n");
        return 1;
    }
    const QProcessEnvironment env = quietEnvironment(home);
    const QString self = app.applicationFilePath();
    const QString peer = app.applicationDirPath() + "/media_peer";

    std::vector<double> ours, bare, ratios;
    for (int round = 0; round <= kOpenRounds; ++round) {
        const double o = printedMs(env, self, {"--control", "open", "C:\\corto.wav"});
        const double b = printedMs(env, peer, {home.onDriveC("corto.wav")});
        if (o < 0 || b < 0) {
            std::fprintf(stderr, "an open failed\n");
            return 1;
        }
        if (round == 0) continue; // warms the caches
        ours.push_back(o);
        bare.push_back(b);
        ratios.push_back(o / b);
    }
    std::printf(
        "Media: a wave file opened until play is enabled (median of %d, fresh processes): player control "
        "%.1f ms, bare Qt Multimedia program %.1f ms, ratio %.2f (goal <= 1.5)\n",
        kOpenRounds, median(ours), median(bare), median(ratios));

    std::vector<double> oursCpu, gstCpu;
    for (int round = 0; round < kPlayRounds; ++round) {
        const double o = playingCpuMs(env, self, {"--control", "play", "C:\\largo.wav"});
        const double g =
            playingCpuMs(env, "gst-play-1.0", {"--no-interactive", "-q", home.onDriveC("largo.wav")});
        if (o < 0 || g < 0) {
            std::fprintf(stderr, "a playback failed\n");
            return 1;
        }
        oursCpu.push_back(o);
        gstCpu.push_back(g);
    }
    const double seconds = (kToMs - kFromMs) / 1000.0;
    std::printf(
        "  CPU while a 44.1 kHz stereo wave plays (median of %d, over %.0f s): player control %.1f ms/s, "
        "gst-play-1.0 %.1f ms/s, ratio %.2f (goal <= 1.2)\n",
        kPlayRounds, seconds, median(oursCpu) / seconds, median(gstCpu) / seconds,
        median(oursCpu) / median(gstCpu));
    return 0;
}
