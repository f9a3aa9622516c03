#pragma once

#include <QString>

namespace brenvola {

// The program's own texts as its boxes show them, from window_texts.json.
namespace Shown {
extern const QString Title;
extern const QString Saved;
extern const QString Server1Required;
QString ServerIncomplete(int server);
// The last-resort display of a failed integer conversion, full stop added.
QString NotAnInteger(const QString& text);
extern const QString OpenFailed;
// Any of the image layer's four file messages.
bool IsFileMessage(const QString& text);
} // namespace Shown

} // namespace brenvola
