#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

// What a test saw of a modal box.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // button texts, in layout order
    bool modal = false;
    Qt::TextFormat textFormat = Qt::AutoText;
    QWidget* owner = nullptr; // the box's parent widget
};

// Answers the next modal box that opens while this object lives: records it,
// runs `whileOpen` (if any) while the box is still showing, then presses its
// first button. Polls from a timer, so it works inside the box's own event
// loop; gives up after timeoutMs.
class NextBox {
public:
    explicit NextBox(std::function<void(QWidget* box)> whileOpen = {}, int timeoutMs = 5000);
    ~NextBox();
    NextBox(const NextBox&) = delete;
    NextBox& operator=(const NextBox&) = delete;

    const SeenBox& seen() const { return seen_; }
    bool answered() const { return seen_.shown; }
    // Keeps processing events until the box has been answered or the time
    // is up.
    bool waitAnswered(int timeoutMs = 5000);

private:
    class Poller;
    Poller* poller_;
    SeenBox seen_;
};

// Records a modal box without answering it; the box must close by other means.
SeenBox LookAtModalBox();
