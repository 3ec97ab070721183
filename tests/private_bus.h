#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>
#include <stdexcept>

// A bus of the test's own standing in for the system bus, for tests without a display. It goes
// with the object.
class PrivateBus {
public:
    // At `address` when one is given, else wherever the bus daemon chooses.
    explicit PrivateBus(const QString& address = {})
    {
        QStringList arguments = {"--session", "--nofork", "--nopidfile", "--print-address"};
        if (!address.isEmpty()) arguments << "--address=" + address;
        daemon_.start("dbus-daemon", arguments);
        if (!daemon_.waitForReadyRead(5000)) throw std::runtime_error("the private bus did not start");
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        daemon_.terminate();
        daemon_.waitForFinished(3000);
    }
    QString address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

// The stand-in login manager on a bus, recording the power requests it takes.
class StandInLogin {
public:
    // `answer` is "" (replies), "--refuse" or "--silent" (never replies).
    explicit StandInLogin(const QString& busAddress, const QString& answer = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", busAddress);
        process_.setProcessEnvironment(env);
        process_.start(STAND_IN_LOGIN, answer.isEmpty() ? QStringList() : QStringList{answer});
        if (!waitForLines(1) || lines_.takeFirst() != "ready")
            throw std::runtime_error("the stand-in login manager did not start");
    }
    ~StandInLogin()
    {
        process_.terminate();
        process_.waitForFinished(3000);
    }

    // The requests taken so far, as "PowerOff(false)".
    QStringList requests()
    {
        readLines();
        return lines_;
    }
    // Waits, running the caller's events if it has any, until `count` requests have come.
    bool waitForRequests(int count, int ms = 5000) { return waitForLines(count, ms); }

private:
    void readLines()
    {
        while (process_.canReadLine())
            lines_ << QString::fromUtf8(process_.readLine()).trimmed();
    }
    bool waitForLines(int count, int ms = 5000)
    {
        const QDeadlineTimer deadline(ms);
        for (readLines(); lines_.size() < count && !deadline.hasExpired(); readLines()) {
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            process_.waitForReadyRead(10);
        }
        return lines_.size() >= count;
    }

    QProcess process_;
    QStringList lines_;
};
