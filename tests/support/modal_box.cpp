/*
 * Looks at the active modal message box and, through NextBox, answers one. Poller is a timer that
 * keeps firing inside the box's own event loop; it copies what it sees into the owner's seen_,
 * from which answered() and waitAnswered() take their result.
 */
#include "modal_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QTest>
#include <QTimer>

// With no visible message box, shown stays false and the other members keep their defaults.
SeenBox LookAtModalBox() {
    SeenBox seen;
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return seen;
    seen.shown = true;
    seen.title = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    seen.modal = box->isModal();
    seen.textFormat = box->textFormat();
    seen.owner = box->parentWidget();
    if (auto* buttons = box->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : buttons->buttons())
            seen.buttons << button->text();
    }
    return seen;
}

class NextBox::Poller : public QTimer {
public:
    Poller(NextBox& owner, std::function<void(QWidget*)> whileOpen, int timeoutMs)
        : owner_(owner), whileOpen_(std::move(whileOpen)), deadline_(timeoutMs) {
        setInterval(10);
        connect(this, &QTimer::timeout, this, &Poller::poll);
        start();
    }

private:
    void poll() {
        // The time runs from construction, and once it is up a later box is left unanswered.
        if (deadline_.hasExpired()) {
            stop();
            return;
        }
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // The timer stops before anything else so that events processed by whileOpen cannot start
        // a second poll, and so that one NextBox answers one box.
        stop();
        owner_.seen_ = LookAtModalBox();
        if (whileOpen_)
            whileOpen_(box);
        // whileOpen must leave the box alive, since it is used again here.
        if (auto* buttons = box->findChild<QDialogButtonBox*>();
            buttons && !buttons->buttons().isEmpty())
            buttons->buttons().first()->click();
        else
            box->done(0);
    }

    NextBox& owner_;
    std::function<void(QWidget*)> whileOpen_;
    QDeadlineTimer deadline_;
};

NextBox::NextBox(std::function<void(QWidget*)> whileOpen, int timeoutMs)
    : poller_(new Poller(*this, std::move(whileOpen), timeoutMs)) {}

NextBox::~NextBox() {
    delete poller_;
}

bool NextBox::waitAnswered(int timeoutMs) {
    return QTest::qWaitFor([this] { return answered(); }, timeoutMs);
}
