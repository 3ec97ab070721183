#pragma once

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <ftw.h>
#include <functional>
#include <grp.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Root passes every check of file rights, so what a user may not do is tried, under root, as
// another user: the fixture handed over to that user, the part that tries in a child process
// that takes on that user's identity. Run as anyone else, both do their work as that one.

inline constexpr uid_t kOtherUser = 65534; // nobody

// Gives a folder, everything in it and the folder holding it to the other user.
inline bool handToOtherUser(const QString& folder)
{
    if (geteuid() != 0) return true;
    const auto give = [](const char* path, const struct stat*, int, FTW*) {
        return lchown(path, kOtherUser, kOtherUser);
    };
    return lchown(QFile::encodeName(QFileInfo(folder).absolutePath()), kOtherUser, kOtherUser) == 0 &&
           nftw(QFile::encodeName(folder), give, 16, FTW_PHYS) == 0;
}

// What `part` gives, run as the other user; nothing when its child process failed.
inline std::optional<QByteArray> asOtherUser(const std::function<QByteArray()>& part)
{
    if (geteuid() != 0) return part();
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(channel[0]);
        if (setgroups(0, nullptr) != 0 || setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0) _exit(1);
        const QByteArray reply = part();
        _exit(write(channel[1], reply.constData(), reply.size()) == reply.size() ? 0 : 1);
    }
    close(channel[1]);
    QFile reply;
    QByteArray replied;
    if (reply.open(channel[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) replied = reply.readAll();
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return replied;
}
