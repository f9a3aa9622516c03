#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <functional>

namespace brenvola {

// Single-line edit with a digits-only mode for typed characters and a hook
// that sees each typed character before the edit takes it.
class TEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent = nullptr);

    // Typed characters other than 0 to 9 are refused; editing keys and
    // pasted text pass.
    void setNumbersOnly(bool on);
    bool numbersOnly() const;

    // Called for each typed character; setting it to 0 discards it.
    std::function<void(char16_t& key)> onKeyPress;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    QString filterTyped(const QString& typed);

    bool numbersOnly_ = false;
};

// Editable drop-down list. Typing completes to the first item that begins
// with the typed text (ignoring case) and selects it; a text that begins no
// item selects none (-1). changed() fires on user changes only.
class TComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TComboBox(QWidget* parent = nullptr);

    int itemIndex() const;
    // Selects from code: shows the item's text, raises no change event.
    void setItemIndex(int index);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool takeKey(const QKeyEvent* key);
    int firstItemBeginningWith(const QString& text) const;
    void userEditedText(const QString& text);
    void userPicked(int index);

    int itemIndex_ = -1;
    bool deletingKey_ = false;
};

} // namespace brenvola
