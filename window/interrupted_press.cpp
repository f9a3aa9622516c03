#include "window/interrupted_press.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace brenvola {

InterruptedPress::InterruptedPress(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
}

InterruptedPress::~InterruptedPress() {
    qApp->removeEventFilter(this);
}

void InterruptedPress::run(const std::function<void()>& step) {
    const int shownBefore = boxesShown_;
    step();
    if (boxesShown_ != shownBefore) {
        pressInterrupted_ = true;
    }
}

bool InterruptedPress::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        const auto* widget = static_cast<const QWidget*>(watched);
        if (widget->isWindow() && widget->isModal()) {
            ++boxesShown_;
        }
    } else if (pressInterrupted_ && event->isInputEvent()) {
        // A press that moved the focus is delivered right after the focus
        // change; any other input first means the focus moved some other way
        // (a key), and the next press is a new one.
        pressInterrupted_ = false;
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick;
    }
    return false;
}

} // namespace brenvola
