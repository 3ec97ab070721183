/*
 * Previews the dialog's current file at the size of its frame, and at full size on request.
 * showFile() clears the old picture and gives the path to the loader, whose ready signal brings
 * the picture and its drawn form to showLoaded(). When the frame is resized, drawForNewSize() asks
 * the loader to redraw the picture already held. The three signal handlers connected here run
 * through guarded().
 */
#include "platform/dialogs/picture_preview.h"

#include "platform/app/failure.h"
#include "platform/app/guard.h"
#include "platform/dialogs/modal_run.h"
#include "platform/dialogs/picture_view.h"
#include "platform/dialogs/preview_loader.h"
#include "platform/system/drives.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString noPicture = QStringLiteral("(None)");

// Whether a name is worth loading: one with a picture's extension.
bool namesPicture(const QString& path)
{
    // An Empty kind and a Failure both mean no, so moving onto a file of another type shows
    // "(None)" rather than an error.
    try {
        return pictureKindOf(path) != TPicture::Kind::Empty;
    } catch (const Failure&) {
        return false;
    }
}

} // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), name_(new QLabel(noPicture)), view_(new PictureView),
      fullSize_(new QPushButton(QStringLiteral("Preview"))), loader_(new PreviewLoader(this))
{
    auto* caption = new QLabel(QStringLiteral("Picture:"));
    caption->setObjectName(QStringLiteral("pictureCaption"));
    name_->setObjectName(QStringLiteral("pictureName"));
    view_->setObjectName(QStringLiteral("pictureView"));
    view_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    view_->setMinimumSize(160, 160);
    fullSize_->setObjectName(QStringLiteral("previewButton"));
    fullSize_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(caption);
    layout->addWidget(name_);
    layout->addWidget(view_, 1);
    layout->addWidget(fullSize_, 0, Qt::AlignRight);

    connect(fullSize_, &QPushButton::clicked, this, [this] { guarded([this] { showFullSize(); }); });
    connect(loader_, &PreviewLoader::ready, this,
            [this](const PreviewPicture& shown) { guarded([&] { showLoaded(shown); }); });
    connect(view_, &PictureView::resized, this, [this] { guarded([this] { drawForNewSize(); }); });
}

void PicturePreview::showFile(const QString& linuxPath)
{
    // The old picture and its button go first, so that neither stands beside the new name while
    // the file loads.
    picture_ = TPicture();
    fileName_ = QFileInfo(linuxPath).fileName();
    view_->setPicture(picture_);
    fullSize_->setEnabled(false);
    // A path is loaded only when it names a picture and also has a Windows path on one of the
    // drives.
    const std::optional<QString> path =
        namesPicture(linuxPath) ? DriveMap::instance().windowsPath(linuxPath) : std::nullopt;
    name_->setText(path ? fileName_ : noPicture);
    if (!path) return loader_->drop();
    // The size asked for is kept so that drawForNewSize() can tell whether the frame has changed
    // since.
    drawnFor_ = view_->contentsRect().size();
    loader_->load(*path, drawnFor_);
}

void PicturePreview::showLoaded(const PreviewPicture& shown)
{
    picture_ = shown.picture;
    // An empty picture puts the name back to "(None)" and keeps the button disabled; a loaded one
    // reads like "playa.bmp (640x480)".
    const bool loaded = !picture_.isEmpty();
    name_->setText(
        loaded ? QStringLiteral("%1 (%2x%3)").arg(fileName_).arg(picture_.Width()).arg(picture_.Height())
               : noPicture);
    view_->setDrawnPicture(picture_, shown.drawn);
    fullSize_->setEnabled(loaded);
    // The frame may have changed size while the picture was loading, so the drawn form can already
    // be out of date.
    drawForNewSize();
}

// The frame's size changed since the picture was drawn (the dialog laid out or resized).
void PicturePreview::drawForNewSize()
{
    const QSize area = view_->contentsRect().size();
    // The second test keeps a size already asked for from being requested again.
    if (!view_->drawnAtOtherSize() || area == drawnFor_) return;
    drawnFor_ = area;
    loader_->redraw(picture_, area);
}

void PicturePreview::showFullSize()
{
    // The window lives on the stack and comes to own the scroller and the view through its layout,
    // so all of them go when this method returns.
    QDialog window(this);
    window.setWindowTitle(fileName_);
    auto* view = new PictureView;
    view->setPicture(picture_);
    view->setFixedSize(picture_.Width(), picture_.Height());
    auto* scroller = new QScrollArea;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setAlignment(Qt::AlignCenter);
    scroller->setWidget(view);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins({});
    layout->addWidget(scroller);
    // With 1920 x 1080 available, a 4000 x 3000 picture opens in a window of 1920 x 1080 and is
    // scrolled, while a 300 x 200 one gets a window of its own size.
    window.resize(view->size().boundedTo(window.screen()->availableSize()));
    execModal(window);
}
