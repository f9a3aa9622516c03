#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable Qt values in test failure messages: a list of names prints as
// names. In the global namespace, Qt's own, where GoogleTest's printer finds
// them by argument-dependent lookup.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{';
    const char* separator = " ";
    for (const QString& text : texts) {
        *out << separator << '"' << text.toStdString() << '"';
        separator = ", ";
    }
    *out << " }";
}
