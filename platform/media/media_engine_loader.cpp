/*
 * Tries the two module places in order, calls the entry function of the first that has one, and
 * keeps the engine it returns for later calls.
 */
#include "platform/media/media_engine_loader.h"

#include "platform/app/failure.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

MediaEngine* load()
{
    const QStringList places = {
        QCoreApplication::applicationDirPath() + QStringLiteral("/../" ORVIK_MEDIA_MODULE_INSTALLED),
        QStringLiteral(ORVIK_MEDIA_MODULE_BUILT),
    };
    QString error;
    for (const QString& place : places) {
        QLibrary module(place);
        // Qt Multimedia keeps threads and registrations of its own: the module stays to the end.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto entry = reinterpret_cast<MediaEngineEntry>(module.resolve(ORVIK_MEDIA_ENGINE_ENTRY)))
            return entry();
        // The first place's error is kept, since the installed module is the one a user would
        // expect to load.
        if (error.isEmpty()) error = module.errorString();
    }
    throw Failure(error);
}

} // namespace

MediaEngine& loadMediaEngine()
{
    static MediaEngine* engine = nullptr;
    // When load() throws, the pointer stays null and the next call tries again.
    if (!engine) engine = load();
    return *engine;
}
