#pragma once

#include <QString>

// The text the default error box shows for a failure's message: a full stop is appended when the
// last character sorts after the full stop, so "(.gif)" stays as it is and "md.kk" gets one.
QString errorBoxText(const QString& message);
