#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

// Sees every message box the program shows, the moment it is shown, and
// answers modal boxes with a click on their button the way a user would.
// Answering can be turned off to see whether something else closes a box; a
// box left open for longer than the grace period is answered anyway (and
// counted) so that a test can never hang on it.
class MessageBoxWatcher : public QObject {
public:
    struct SeenBox {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    MessageBoxWatcher();
    ~MessageBoxWatcher() override;

    void setAnswering(bool on) { answering_ = on; }
    // Runs once for each box, right after it is shown.
    void setOnShown(std::function<void(QMessageBox&)> action) { onShown_ = std::move(action); }

    const std::vector<SeenBox>& seen() const { return seen_; }
    QStringList texts() const;
    void clear() { seen_.clear(); }
    int forcedAnswers() const { return forcedAnswers_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    QTimer poller_;
    bool answering_ = true;
    std::function<void(QMessageBox&)> onShown_;
    std::vector<SeenBox> seen_;
    int openPolls_ = 0;
    int forcedAnswers_ = 0;
};
