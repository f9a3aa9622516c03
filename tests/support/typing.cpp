#include "typing.h"

#include <QTest>

namespace brenvola {

void TypeText(QWidget* widget, const QString& text, Qt::KeyboardModifiers held) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            // An ASCII character gets its key code too (Qt::Key_B for "b"),
            // which shortcuts and editing keys match on.
            QTest::keyClick(widget, c.toLatin1(), held);
            continue;
        }
        QString character(c);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            character += text.at(++i);
        }
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, character, held);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, character, held);
    }
}

void TypeKeys(QWidget* widget, const std::vector<Keys>& keys) {
    for (const Keys& run : keys) {
        TypeText(widget, run.text, run.held);
    }
}

} // namespace brenvola
