#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The text of a text area as plain text files hold it: lines, each without its line end, and the
// single-byte or UTF-8 encoding the file was in.
//
// Reading: the text ends at the first NUL byte. When what comes before it is valid UTF-8 it is read
// as UTF-8, else as Windows-1252 with every byte kept (the five bytes that code page leaves undefined
// become the C1 controls of the same number). Nothing is stripped: a UTF-8 byte-order mark is kept
// as U+FEFF at the start of the first line (and as "ï»¿" in a Windows-1252 reading). CR LF, a lone
// CR and a lone LF each end a line, and a line end always starts another line, so "a\r\n" is the
// lines "a" and "" while an empty text has no lines.
//
// Writing: the lines joined by CR LF, nothing after the last one, no encoding marker. So a text read
// and written back unedited keeps its bytes, but for line ends other than CR LF and what followed a
// NUL.
enum class TextEncoding { Utf8, Windows1252 };

struct TextLines {
    QStringList lines;
    TextEncoding encoding = TextEncoding::Utf8;
};

struct EncodedText {
    QByteArray bytes;
    TextEncoding encoding;
};

// Bounds on what a text area takes from a file, so a reading's memory stays bounded.
inline constexpr qsizetype kMaxTextFileBytes = qsizetype(64) << 20;
inline constexpr qsizetype kMaxTextLines = qsizetype(4) << 20;

// A whole file's text. Fails with "Text exceeds memo capacity" beyond kMaxTextFileBytes bytes or
// kMaxTextLines lines.
TextLines decodeTextLines(const QByteArray& file);

// The bytes of a file holding the lines, in the wanted encoding or in UTF-8 when Windows-1252
// cannot hold one of their characters.
EncodedText encodeTextLines(const QStringList& lines, TextEncoding wanted);
// The same for a text whose lines are already joined by CR LF.
EncodedText encodeText(const QString& text, TextEncoding wanted);

// Reads a text file named by a Windows path. Fails with "Cannot open file %s" (the path as given)
// for a missing or unreadable file or anything but a regular file (never waiting on a FIFO), "Stream
// read error" when reading fails part way or the file is cut short meanwhile, and as decodeTextLines
// does.
TextLines readTextLines(const QString& windowsPath);

// Writes the lines as encodeTextLines does, by saveFile: on disk before it returns, the file keeping
// its owner, group, mode and links; returns the encoding written. A new file is created in a folder
// that resolves, with its name as given. Fails with "Cannot create file %s" (the path as given) when
// nothing can be created beside the file, the file is read-only, or the path names a folder or
// anything but a file, and "Stream write error" when writing, syncing or renaming fails. On any
// failure the old file keeps its bytes (or, as saveFile says, a copy beside it does).
TextEncoding writeTextLines(const QString& windowsPath, const QStringList& lines, TextEncoding wanted);
// The same for a text whose lines are already joined by CR LF, as a text area gives it.
TextEncoding writeText(const QString& windowsPath, const QString& text, TextEncoding wanted);
