#pragma once

#include "platform/graphics/picture.h"

#include <QFutureWatcher>
#include <QObject>
#include <optional>

// A picture for a preview, and the same picture already drawn fitted into the area it goes in.
struct PreviewPicture {
    TPicture picture;
    QImage drawn;
};

// Loads and draws pictures for a preview away from the user-interface thread, so a slow file
// never holds up the user's input. One picture is made at a time in the whole program, holding
// the memory of one decode: while it is made, only the latest request waits, and a result the
// caller has moved past is dropped, never shown over a newer one.
class PreviewLoader : public QObject {
    Q_OBJECT
public:
    explicit PreviewLoader(QObject* parent = nullptr) : QObject(parent) {}

    // Loads the file at a Windows path and draws it fitted into an area of the given size. A file
    // that does not load gives the empty picture: a preview reports no failure.
    void load(const QString& windowsPath, const QSize& area);
    // Draws a picture already loaded afresh, for an area of another size.
    void redraw(const TPicture& picture, const QSize& area);
    // Drops what was asked for and has not come yet.
    void drop();

signals:
    void ready(const PreviewPicture& shown);

private:
    struct Request {
        quint64 number;
        QString windowsPath; // empty when `picture` is to be drawn again
        TPicture picture;
        QSize area;
    };
    struct Made {
        quint64 number;
        PreviewPicture shown;
    };

    void ask(Request request);
    void startWaiting();
    void finished();

    quint64 lastAsked_ = 0;
    std::optional<Request> waiting_;
    QFutureWatcher<Made>* running_ = nullptr;
};
