#include "tests/gui/modal_helper.h"

#include "platform/app/application.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs)
{
    const int depth = Application->ModalDepth();
    auto* poll = new QTimer();
    auto* started = new QElapsedTimer();
    started->start();
    QObject::connect(poll, &QTimer::timeout, [=] {
        QWidget* top = Application->ModalWindow();
        if (Application->ModalDepth() > depth && top && top->isVisible()) {
            poll->stop();
            poll->deleteLater();
            delete started;
            action(top);
        } else if (started->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            delete started;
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

void settle(int ms)
{
    QTest::qWait(ms);
}
