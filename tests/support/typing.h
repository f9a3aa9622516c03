#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace brenvola {

// Types text key by key into a widget, as a keyboard would: one key per
// character (a surrogate pair is one character), each carrying the character
// as its text, with `held` pressed throughout. Unlike QTest::keyClicks it
// also types characters outside Latin-1.
void TypeText(QWidget* widget, const QString& text, Qt::KeyboardModifiers held = Qt::NoModifier);

// A run of keys typed with the same modifiers held.
struct Keys {
    QString text;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

void TypeKeys(QWidget* widget, const std::vector<Keys>& keys);

} // namespace brenvola
