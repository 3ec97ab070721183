#pragma once

#include <QByteArray>
#include <QtGlobal>

// Puts an environment variable back as it was.
class SavedVariable {
public:
    explicit SavedVariable(const char* name)
        : name_(name), set_(qEnvironmentVariableIsSet(name)), value_(qgetenv(name))
    {
    }
    ~SavedVariable() { set_ ? qputenv(name_, value_) : qunsetenv(name_); }

private:
    const char* name_;
    bool set_;
    QByteArray value_;
};

// Sets a variable, or unsets it for nothing.
inline void setVariable(const char* name, const char* value)
{
    value ? qputenv(name, value) : qunsetenv(name);
}
