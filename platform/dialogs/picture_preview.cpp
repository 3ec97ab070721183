#include "platform/dialogs/picture_preview.h"

#include "platform/app/guard.h"
#include "platform/dialogs/modal_run.h"
#include "platform/dialogs/picture_view.h"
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

TPicture pictureAt(const QString& linuxPath)
{
    TPicture picture;
    try {
        if (const std::optional<QString> path = DriveMap::instance().windowsPath(linuxPath))
            picture.LoadFromFile(*path);
    } catch (...) {
        // Not a regular file, damaged, unknown or too large: the pane just shows no picture.
    }
    return picture;
}

} // namespace

PicturePreview::PicturePreview(QWidget* parent)
    : QWidget(parent), name_(new QLabel(noPicture)), view_(new PictureView),
      fullSize_(new QPushButton(QStringLiteral("Preview")))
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
}

void PicturePreview::showFile(const QString& linuxPath)
{
    picture_ = pictureAt(linuxPath);
    fileName_ = QFileInfo(linuxPath).fileName();
    const bool shown = !picture_.isEmpty();
    name_->setText(
        shown ? QStringLiteral("%1 (%2x%3)").arg(fileName_).arg(picture_.Width()).arg(picture_.Height())
              : noPicture);
    view_->setPicture(picture_);
    fullSize_->setEnabled(shown);
}

void PicturePreview::showFullSize()
{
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
    window.resize(view->size().boundedTo(window.screen()->availableSize()));
    execModal(window);
}
