#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace brenvola {

// What a test saw of a message box.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // button texts, in layout order
    bool modal = false;
    Qt::TextFormat textFormat = Qt::AutoText;
    QWidget* owner = nullptr; // the box's parent widget
};

SeenBox Describe(const QMessageBox& box);

// The modal message box open now, if any.
std::optional<SeenBox> OpenModalBox();

// Sees every message box the program shows, the moment it is shown, and
// answers each with a click on its first button the way a user would, once
// the box is on the screen. Answering can be turned off to see whether
// something else closes a box; a box left open for longer than the grace
// period is answered anyway (and counted) so that a test can never hang on
// it.
class MessageBoxWatcher : public QObject {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher() override;
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    void setAnswering(bool on) { answering_ = on; }
    // Runs once for each box, once it is on the screen and before it is
    // answered.
    void setWhileOpen(std::function<void(QMessageBox&)> action) { whileOpen_ = std::move(action); }

    const std::vector<SeenBox>& seen() const { return seen_; }
    QStringList texts() const;
    void clear() { seen_.clear(); }
    int forcedAnswers() const { return forcedAnswers_; }

    // Processes events until `count` boxes have been seen since the last
    // clear(); for boxes that open from a timer rather than from a call the
    // test makes.
    bool waitForBoxes(std::size_t count = 1);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onScreen(QPointer<QMessageBox> box);
    static void answer(QMessageBox& box);

    bool answering_ = true;
    std::function<void(QMessageBox&)> whileOpen_;
    std::vector<SeenBox> seen_;
    int forcedAnswers_ = 0;
};

} // namespace brenvola
