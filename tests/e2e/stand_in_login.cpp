// The login manager as the shell meets it on the system bus, for tests on a private bus only: owns
// org.freedesktop.login1 on $DBUS_SYSTEM_BUS_ADDRESS and prints "ready", then one line per power
// request, such as "PowerOff(false)". It powers nothing off.
//   stand_in_login              answers each request
//   stand_in_login --refuse     answers each with an access-denied error
//   stand_in_login --silent     never answers
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <cstdio>

namespace {

enum class Answer { Reply, Refuse, None };

class LoginManager : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    explicit LoginManager(Answer answer) : answer_(answer) {}

public slots:
    void PowerOff(bool interactive) { note("PowerOff", interactive); }
    void Reboot(bool interactive) { note("Reboot", interactive); }

private:
    void note(const char* method, bool interactive)
    {
        std::printf("%s(%s)\n", method, interactive ? "true" : "false");
        std::fflush(stdout);
        if (answer_ == Answer::Reply) return;
        setDelayedReply(true);
        if (answer_ == Answer::Refuse)
            connection().send(message().createErrorReply(QDBusError::AccessDenied, "Access denied"));
    }

    Answer answer_;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    const Answer answer = mode == "--refuse"   ? Answer::Refuse
                          : mode == "--silent" ? Answer::None
                                               : Answer::Reply;

    const QString address = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    if (address.isEmpty()) {
        std::fprintf(stderr, "stand_in_login: DBUS_SYSTEM_BUS_ADDRESS names no private bus\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(address, "login");
    LoginManager manager(answer);
    if (!bus.registerObject("/org/freedesktop/login1", &manager, QDBusConnection::ExportAllSlots) ||
        !bus.registerService("org.freedesktop.login1")) {
        std::fprintf(stderr, "stand_in_login: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "stand_in_login.moc"
