/*
 * Works along two paths: an application-wide event filter records a message box at its Show event,
 * and a 20 ms timer finds the active modal box and clicks its first button. The timer keeps firing
 * inside the box's own event loop, which is how a box that blocks its caller still gets answered.
 */
#include "message_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QtTest/QTest>

namespace {
constexpr int PollMs = 20;
constexpr int GracePolls = 10000 / PollMs;
} // namespace

MessageBoxWatcher::MessageBoxWatcher() {
    qApp->installEventFilter(this);
    poller_.setInterval(PollMs);
    QObject::connect(&poller_, &QTimer::timeout, this, [this] { poll(); });
    poller_.start();
}

MessageBoxWatcher::~MessageBoxWatcher() {
    qApp->removeEventFilter(this);
}

QStringList MessageBoxWatcher::texts() const {
    QStringList all;
    for (const SeenBox& box : seen_)
        all << box.text;
    return all;
}

bool MessageBoxWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            seen_.push_back({box->windowTitle(), box->text(), box->icon()});
            if (onShown_)
                onShown_(*box);
        }
    }
    return false;
}

void MessageBoxWatcher::poll() {
    QPointer<QMessageBox> box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        openPolls_ = 0;
        return;
    }
    ++openPolls_;
    // With answering off, the 501st poll in a row that finds a box forces the answer, after about
    // ten seconds.
    const bool overdue = openPolls_ > GracePolls;
    if (!answering_ && !overdue)
        return;
    if (overdue)
        ++forcedAnswers_;
    openPolls_ = 0;
    const QList<QAbstractButton*> buttons = box->buttons();
    if (buttons.isEmpty())
        box->reject();
    else
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
}
