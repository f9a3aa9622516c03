#pragma once

#include <QString>
#include <QWidget>

// Types text key by key into a widget, as a keyboard would; unlike
// QTest::keyClicks it also types characters outside ASCII.
void TypeText(QWidget* widget, const QString& text);
