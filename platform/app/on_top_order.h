#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TForm;

// How the shell's windows stand against its designed always-on-top window, the full-screen main
// window. That window lies above all others while it is the active window and nothing is disabled,
// and gives the place up otherwise. Every other window the shell shows, brings to the front or
// finds made active stands above it from then on, until it is the active window again with nothing
// disabled: then it covers them, all but those designed to stay on top. The window manager is told
// through the standard transient-for hint, so that no change of focus lets it stack the
// always-on-top window over them. Watches every showing of the application's windows.
class OnTopOrder : public QObject {
public:
    OnTopOrder();

    // From now on the window stands above the always-on-top window.
    void keepAbove(QWidget& window);
    // Sets the always-on-top place and the windows kept above it as the windows' states and the
    // active window ask. `leaving` is about to leave the screen, iconified, and its transients with
    // it, so the windows kept above it are let go of first.
    void update(const QList<TForm*>& forms, const QWidget* active, const TForm* leaving);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Kept {
        QPointer<QWidget> window;
        bool linked = false; // the hint it carries names the owner below
    };
    void link(Kept& kept) const;

    QList<Kept> kept_;
    // The window they are kept above, while it is on the screen.
    QPointer<QWidget> owner_;
};
