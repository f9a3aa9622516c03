/*
 * Records message boxes as they are shown and closes them for the test. An event filter on the
 * application notes a box at its Show event, then a zero-delay timer calls onScreen, which runs
 * the test's action and answers the box. As this happens inside the box's own event loop, a test
 * can call code that blocks until the box closes.
 */
#include "message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QTest>
#include <QTimer>

namespace brenvola {

namespace {
// Far longer than any box stays open in a passing test.
constexpr int GraceMs = 10000;
} // namespace

SeenBox Describe(const QMessageBox& box) {
    SeenBox seen;
    seen.title = box.windowTitle();
    seen.text = box.text();
    seen.icon = box.icon();
    seen.modal = box.isModal();
    seen.textFormat = box.textFormat();
    seen.owner = box.parentWidget();
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons()) {
            seen.buttons << button->text();
        }
    }
    return seen;
}

std::optional<SeenBox> OpenModalBox() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
        return std::nullopt;
    }
    return Describe(*box);
}

// The QApplication must exist before a watcher is made and outlive it, since constructor and
// destructor both use qApp.
MessageBoxWatcher::MessageBoxWatcher() {
    qApp->installEventFilter(this);
}

MessageBoxWatcher::~MessageBoxWatcher() {
    qApp->removeEventFilter(this);
}

QStringList MessageBoxWatcher::texts() const {
    QStringList all;
    for (const SeenBox& box : seen_) {
        all << box.text;
    }
    return all;
}

// Boxes are counted when shown, so true can come back before the last one is answered; false means
// that 10 seconds passed without enough boxes.
bool MessageBoxWatcher::waitForBoxes(std::size_t count) {
    return QTest::qWaitFor([&] { return seen_.size() >= count; }, GraceMs);
}

bool MessageBoxWatcher::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            seen_.push_back(Describe(*box));
            // The box is placed after this event; look at it from its own
            // event loop.
            QTimer::singleShot(0, box, [this, box] { onScreen(box); });
        }
    }
    return false;
}

void MessageBoxWatcher::onScreen(QPointer<QMessageBox> box) {
    if (!box || !box->isVisible()) {
        return;
    }
    if (whileOpen_) {
        whileOpen_(*box);
    }
    // The action may have closed or even deleted the box, in which case the QPointer is null, so
    // both are tested again.
    if (!box || !box->isVisible()) {
        return;
    }
    if (answering_) {
        answer(*box);
        return;
    }
    QTimer::singleShot(GraceMs, box, [this, box] {
        if (box && box->isVisible()) {
            ++forcedAnswers_;
            answer(*box);
        }
    });
}

void MessageBoxWatcher::answer(QMessageBox& box) {
    const QList<QAbstractButton*> buttons = box.buttons();
    if (buttons.isEmpty()) {
        // With no button to click, rejecting is what closes the box.
        box.reject();
    } else {
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }
}

} // namespace brenvola
