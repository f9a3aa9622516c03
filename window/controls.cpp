#include "window/controls.h"

#include <QAbstractItemView>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace brenvola {

namespace {

bool IsDigit(char16_t key) {
    return key >= u'0' && key <= u'9';
}

// Whether the line edit would insert the key's text. This is the rule of
// Qt's own input control, which takes keys with Alt, Meta or Ctrl+Alt (AltGr)
// held, format characters such as U+200B, private-use characters and
// surrogate pairs; only Ctrl and Ctrl+Shift chords insert nothing. Every key
// that passes this test must go through the typing filters.
bool InsertsText(const QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty()) {
        return false;
    }
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format) {
        return true;
    }
    const Qt::KeyboardModifiers held = event->modifiers();
    if (held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::ShiftModifier)) {
        return false;
    }
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::setNumbersOnly(bool on) {
    numbersOnly_ = on;
    setInputMethodHints(on ? Qt::ImhDigitsOnly : Qt::ImhNone);
}

bool TEdit::numbersOnly() const {
    return numbersOnly_;
}

// Runs the key hook, then the digits-only rule, on each typed character.
// A surrogate pair is one character: the hook sees its first half, and the
// pair goes through whole only if the hook leaves that unchanged. Returns
// the characters that get through.
QString TEdit::filterTyped(const QString& typed) {
    QString passed;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        QString character(typed.at(i));
        if (typed.at(i).isHighSurrogate() && i + 1 < typed.size() &&
            typed.at(i + 1).isLowSurrogate()) {
            character += typed.at(++i);
        }
        char16_t key = character.front().unicode();
        if (onKeyPress) {
            onKeyPress(key);
        }
        if (key == 0 || (numbersOnly_ && !IsDigit(key))) {
            continue;
        }
        if (key == character.front().unicode()) {
            passed += character;
        } else {
            passed += QChar(key);
        }
    }
    return passed;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    const bool backspace = event->key() == Qt::Key_Backspace &&
                           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (backspace && onKeyPress) {
        // Backspace reaches the hook as character 8, as a typed character
        // would; the hook may discard it.
        char16_t key = 8;
        onKeyPress(key);
        if (key == 0) {
            event->accept();
            return;
        }
    }
    if (!InsertsText(event) || (!onKeyPress && !numbersOnly_)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString typed = event->text();
    const QString passed = filterTyped(typed);
    if (passed == typed) {
        QLineEdit::keyPressEvent(event);
    } else {
        event->accept();
        if (!passed.isEmpty() && !isReadOnly()) {
            insert(passed);
        }
    }
}

// Text composed by an input method counts as typed.
void TEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (event->commitString().isEmpty() || (!onKeyPress && !numbersOnly_)) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString passed = filterTyped(event->commitString());
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(passed, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

TComboBox::TComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(8);
    lineEdit()->installEventFilter(this);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboBox::userEditedText);
    connect(this, qOverload<int>(&QComboBox::activated), this, &TComboBox::userPicked);
}

int TComboBox::itemIndex() const {
    return itemIndex_;
}

void TComboBox::setItemIndex(int index) {
    if (index < -1 || index >= count()) {
        index = -1;
    }
    itemIndex_ = index;
    if (index >= 0) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
        setEditText(itemText(index));
    } else {
        setEditText(QString());
    }
}

int TComboBox::firstItemBeginningWith(const QString& text) const {
    if (text.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(text, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

// Keys reach the list first, which hands them to its text field without
// going through the field's event filters; a key sent to the field itself
// comes through the filter.
bool TComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::KeyPress &&
        takeKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TComboBox::keyPressEvent(QKeyEvent* event) {
    if (takeKey(event)) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

bool TComboBox::takeKey(const QKeyEvent* key) {
    deletingKey_ = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                   key->matches(QKeySequence::Cut);
    const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
    if (!arrow || itemIndex_ >= 0 || count() == 0 || (key->modifiers() & Qt::AltModifier)) {
        return false;
    }
    // With no item selected the arrows start from the first item, not from
    // the one the list showed last.
    setItemIndex(0);
    emit changed();
    return true;
}

void TComboBox::userEditedText(const QString& text) {
    // After a deletion the text is not completed again, or the user could
    // never shorten a completed text.
    const bool deleted = deletingKey_;
    deletingKey_ = false;
    const int index = firstItemBeginningWith(text);
    itemIndex_ = index;
    if (index >= 0) {
        const QSignalBlocker blocker(this);
        const QString item = itemText(index);
        const int cursor = lineEdit()->cursorPosition();
        setCurrentIndex(index); // also puts the item's text into the edit
        if (deleted) {
            lineEdit()->setText(text);
            lineEdit()->setCursorPosition(cursor);
        } else {
            // The item's own text, its completed tail selected so that the
            // next typed character replaces it.
            lineEdit()->setText(item);
            lineEdit()->setSelection(item.size(), text.size() - item.size());
        }
    }
    emit changed();
}

void TComboBox::userPicked(int index) {
    itemIndex_ = index;
    emit changed();
}

} // namespace brenvola
