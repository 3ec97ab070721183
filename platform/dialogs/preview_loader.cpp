#include "platform/dialogs/preview_loader.h"

#include "platform/dialogs/picture_view.h"
#include "platform/graphics/picture_memory.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPromise>
#include <QThreadPool>

namespace {

// One thread for every preview: a decode may take hundreds of megabytes, so they never run side
// by side. The application waits for the one running before it takes down what drawing needs.
QThreadPool& previewThread()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(1);
        qAddPostRoutine([] { previewThread().waitForDone(); });
        return made;
    }();
    return *pool;
}

TPicture loaded(const QString& windowsPath)
{
    TPicture picture;
    try {
        picture.LoadFromFile(windowsPath);
    } catch (...) {
        // Damaged, unknown, too large or gone: the preview just shows no picture.
    }
    return picture;
}

QImage drawnFitted(const TPicture& picture, const QSize& area)
{
    const QRect placed = fittedRect({picture.Width(), picture.Height()}, QRect({}, area));
    if (placed.isEmpty()) return {};
    QImage image = chargedImage(placed.size(), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.draw(painter, image.rect());
    return image;
}

} // namespace

void PreviewLoader::load(const QString& windowsPath, const QSize& area)
{
    ask({++lastAsked_, windowsPath, {}, area});
}

void PreviewLoader::redraw(const TPicture& picture, const QSize& area)
{
    ask({++lastAsked_, {}, picture, area});
}

void PreviewLoader::drop()
{
    ++lastAsked_;
    waiting_.reset();
}

void PreviewLoader::ask(Request request)
{
    waiting_ = std::move(request);
    if (!running_) startWaiting();
}

void PreviewLoader::startWaiting()
{
    if (!waiting_) return;
    Request request = std::move(*waiting_);
    waiting_.reset();
    auto promise = std::make_shared<QPromise<Made>>();
    running_ = new QFutureWatcher<Made>(this);
    connect(running_, &QFutureWatcherBase::finished, this, &PreviewLoader::finished);
    running_->setFuture(promise->future());
    promise->start();
    // The worker owns copies of all it uses: it outlives this object when the preview closes first.
    // It lets go of them before its work ends, so a picture made for a preview that closed is given
    // back by then.
    previewThread().start([promise = std::move(promise), request = std::move(request)]() mutable {
        const BackgroundPictureWork work;
        Made made{request.number, {}};
        try {
            made.shown.picture =
                request.windowsPath.isEmpty() ? request.picture : loaded(request.windowsPath);
            made.shown.drawn = drawnFitted(made.shown.picture, request.area);
        } catch (...) {
            made.shown = {}; // out of memory drawing it: no picture rather than a crash
        }
        request = {};
        promise->addResult(std::move(made));
        promise->finish();
        promise.reset();
    });
}

void PreviewLoader::finished()
{
    const QFuture<Made> future = running_->future();
    running_->deleteLater();
    running_ = nullptr;
    if (future.resultCount() > 0 && future.result().number == lastAsked_) emit ready(future.result().shown);
    startWaiting();
}
