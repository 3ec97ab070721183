#pragma once

#include <QWidget>
#include <functional>

// Acts from inside the nested loop of the next window shown modally (a form, a dialog or the
// error box) over the one on top now: `action` runs once that window is up. If none comes within the time
// limit the test fails and the whole application is told to terminate, so the test ends instead of hanging.
void onNextModal(std::function<void(QWidget*)> action, int timeoutMs = 3000);
// Actions still waiting for their window; a test that ends with one waiting missed a window.
int pendingModalActions();

// The text, caption and buttons of the error box on top, or empty strings when there is none.
struct ErrorBoxSeen {
    QString caption;
    QString text;
    bool errorIcon = false;
    QStringList buttons;
};
ErrorBoxSeen errorBoxOnTop();
// Presses the OK button of the error box on top.
void acceptErrorBox();
// Runs `action` and lets what it queued run, pressing OK on every error box that comes up meanwhile;
// the texts of those boxes, in order.
QStringList errorBoxesDuring(const std::function<void()>& action);

// Answers the next file dialog: a file name typed and Enter pressed, or cancelled when `typed` is
// empty; `then` acts on the window shown modally next.
void answerPictureDialog(const QString& typed, std::function<void(QWidget*)> then = {});

// Lets queued events (activation, timers due now) run.
void settle(int ms = 20);
