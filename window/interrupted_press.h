#pragma once

#include <QObject>
#include <functional>

namespace brenvola {

// A mouse press that moves the focus out of a field runs the field's rule
// before the press reaches the control under the pointer. When that rule
// shows a box, the user's answer to the box is the rest of that gesture: the
// release goes to the box. The press must then not reach the control, or a
// button would be drawn pressed with no release to come.
class InterruptedPress : public QObject {
public:
    explicit InterruptedPress(QObject* parent);
    ~InterruptedPress() override;

    // Runs a step taken while the focus moves; if it showed a modal box, the
    // input event that comes next is dropped when it is a mouse press.
    void run(const std::function<void()>& step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int boxesShown_ = 0;
    bool pressInterrupted_ = false;
};

} // namespace brenvola
