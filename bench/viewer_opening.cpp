#include "bench/viewer_opening.h"

#include "bench/timing.h"
#include "platform/controls/image.h"
#include "shell/window_references.h"
#include "shell/window_set.h"

#include <QEvent>
#include <QTimer>
#include <functional>

namespace {

// Runs `painted` once the watched widget has finished a paint.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* widget, std::function<void()> painted) : widget_(widget), painted_(std::move(painted))
    {
        widget_->installEventFilter(this);
    }
    ~PaintWatch() override { widget_->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != widget_ || event->type() != QEvent::Paint || painting_) return false;
        painting_ = true;
        // Delivered by hand so that painted_ runs after the drawing, not before it; returning true
        // then keeps Qt from delivering the same paint again.
        watched->event(event);
        painting_ = false;
        painted_();
        return true;
    }

private:
    QWidget* widget_;
    std::function<void()> painted_;
    bool painting_ = false;
};

} // namespace

ViewerOpening::ViewerOpening()
{
    Application->Title = QStringLiteral("Orvik - Brisal");
    CreateWindowSet();
}

double ViewerOpening::openMs(const QString& windowsPath)
{
    double ms = -1;
    BenchClock::time_point start;
    const PaintWatch watch(Form12->Image1, [&] {
        ms = msSince(start);
        Form12->Close();
    });
    // A viewer that never paints is given up, not waited for.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, Form12, [] { Form12->Close(); });
    giveUp.start(5000);
    start = BenchClock::now();
    Form12->Image1->LoadPicture(windowsPath);
    Form12->ShowModal();
    painted_ = Form12->grab().toImage();
    // Let go, so that the next opening decodes the file again instead of sharing this picture.
    Form12->Image1->LoadPicture(QString());
    return ms;
}

QImage ViewerOpening::painted() const
{
    return painted_;
}
