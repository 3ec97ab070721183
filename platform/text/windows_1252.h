#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

// The Windows-1252 code page with every byte mapped: the five bytes it leaves undefined (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same number, so any bytes come back.
QString fromWindows1252(QByteArrayView bytes);

// Nothing when a character has no byte in the code page.
std::optional<QByteArray> toWindows1252(const QString& text);
