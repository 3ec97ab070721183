#pragma once

#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

// What the device layer asks of the multimedia system. The system lives in a module of its own,
// loaded at the first open (see loadMediaEngine), so a start that plays nothing pays nothing for it.

// One medium, open and ready. Positions are in milliseconds. Nothing here waits or fails: the
// medium does what it can.
class MediaMedium {
public:
    virtual ~MediaMedium() = default;

    virtual bool hasVideo() const = 0;
    virtual qint64 length() const = 0;
    virtual qint64 position() const = 0;
    virtual bool playing() const = 0;
    // Starts or resumes from the current position; a video shows its window.
    virtual void play() = 0;
    // Halts where it is, keeping the position.
    virtual void halt() = 0;
    virtual void seek(qint64 ms) = 0;

    // Raised, on the user-interface thread, when playback reaches the end by itself.
    std::function<void()> onEnded;
};

struct MediaRequest {
    QString localPath;       // the file; the device names it by a descriptor it keeps open
    QDeadlineTimer deadline; // a medium not ready by then has failed, with no text
    bool showVideo = false;  // a picture the file holds is shown, in a window of its own
    QString windowTitle;     // that window's title
};

class MediaEngine {
public:
    virtual ~MediaEngine() = default;
    // Opens a file and waits until it is ready, has failed or the deadline has passed; the clock
    // and painting go on meanwhile, user input waits. On failure: nothing, and `error` holds the
    // system's text for it (empty when it gave none).
    virtual std::unique_ptr<MediaMedium> open(const MediaRequest& request, QString& error) = 0;
};

// The module's one entry point.
extern "C" {
using MediaEngineEntry = MediaEngine* (*)();
}
#define ORVIK_MEDIA_ENGINE_ENTRY "orvikMediaEngine"
