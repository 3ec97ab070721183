/*
 * Drives modal windows from a test whose own code is blocked while they are up. The means is a
 * timer that keeps firing inside the nested event loop, looks at the window on top and acts on it.
 * A test must therefore set up its action before it makes the call that shows the window. The
 * waiting actions are counted, so that one whose window never came can be noticed.
 */
#include "tests/gui/modal_helper.h"

#include "platform/app/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
int pending = 0;
}

int pendingModalActions()
{
    return pending;
}

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    ++pending;
    // A guarded pointer turns null if that window is deleted, so a new window at the same address
    // is not mistaken for the old one.
    const QPointer<QWidget> before = Application->ModalWindow();
    TApplication* owner = Application;
    auto* poll = new QTimer();
    QElapsedTimer started;
    started.start();
    // deleteLater, because this runs inside the timer's own signal.
    auto finish = [poll] {
        poll->stop();
        poll->deleteLater();
        --pending;
    };
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (Application != owner) // its test is over: it must not act in the next one
            return finish();
        QWidget* top = Application->ModalWindow();
        if (top && top->isVisible() && top != before) {
            // Finished before acting: the action may run a nested loop, where a live timer would
            // fire again.
            finish();
            action(top);
        } else if (started.elapsed() > timeoutMs) {
            finish();
            ADD_FAILURE() << "no window was shown modally within " << timeoutMs << " ms";
            Application->Terminate();
        }
    });
    poll->start(5);
}

static QMessageBox* errorBox()
{
    return qobject_cast<QMessageBox*>(Application->ModalWindow());
}

ErrorBoxSeen errorBoxOnTop()
{
    ErrorBoxSeen seen;
    if (QMessageBox* box = errorBox()) {
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.errorIcon = box->icon() == QMessageBox::Critical;
        for (QAbstractButton* b : box->buttons())
            seen.buttons << b->text();
    }
    return seen;
}

void acceptErrorBox()
{
    QMessageBox* box = errorBox();
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
}

QStringList errorBoxesDuring(const std::function<void()>& action)
{
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const ErrorBoxSeen box = errorBoxOnTop();
        // An empty caption stands for no error box; other modal windows are left alone.
        if (box.caption.isEmpty()) return;
        seen << box.text;
        acceptErrorBox();
    });
    poll.start(5);
    action();
    settle();
    return seen;
}

void answerPictureDialog(const QString& typed, std::function<void(QWidget*)> then)
{
    onNextModal([typed, then](QWidget* top) {
        auto* dialog = qobject_cast<QFileDialog*>(top);
        ASSERT_NE(dialog, nullptr);
        // Set up while the dialog is still on top, so that `then` waits for the window after it.
        if (then) onNextModal(then);
        if (typed.isEmpty()) return dialog->reject();
        // Typed as a user types it: into the name field, which has the focus.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        QApplication::setActiveWindow(dialog);
        name->setFocus();
        name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
}

void settle(int ms)
{
    QTest::qWait(ms);
}
