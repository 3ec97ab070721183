#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// A failed platform operation. It abandons the running handler and reaches the default error box
// through the handler guard, carrying the text the user sees.
class Failure : public std::exception {
public:
    explicit Failure(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};
