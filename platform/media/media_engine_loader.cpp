#include "platform/media/media_engine_loader.h"

#include "platform/app/failure.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace {

MediaEngine* load()
{
    QLibrary module(
        QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" ORVIK_MEDIA_MODULE)));
    // Qt Multimedia keeps threads and registrations of its own: the module stays to the end.
    module.setLoadHints(QLibrary::PreventUnloadHint);
    if (auto entry = reinterpret_cast<MediaEngineEntry>(module.resolve(ORVIK_MEDIA_ENGINE_ENTRY)))
        return entry();
    throw Failure(module.errorString());
}

} // namespace

MediaEngine& loadMediaEngine()
{
    static MediaEngine* engine = nullptr;
    // When load() throws, the pointer stays null and the next call tries again.
    if (!engine) engine = load();
    return *engine;
}
