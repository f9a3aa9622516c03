/*
 * Holds the texts the window is expected to show, either spelled out here or decoded from the
 * UTF-8 constants in Written, and builds those that depend on a server number or a typed text.
 */
#include "shown_texts.h"

#include <QStringList>

#include "written_texts.h"

namespace brenvola {

namespace Shown {
const QString Title = QStringLiteral("Brenvola");
const QString Saved = QStringLiteral(u"Configuração salva com êxito");
const QString Server1Required = QStringLiteral(u"Servidor 1 é obrigatório\n");
const QString OpenFailed = QString::fromUtf8(Written::OpenError);

QString ServerIncomplete(int server) {
    return QStringLiteral("Servidor %1 preenchimento incorreto\n").arg(server);
}

QString NotAnInteger(const QString& text) {
    return QStringLiteral("''%1'' is not a valid integer value.").arg(text);
}

// Only an exact match of the whole text counts; the list is built once, at the first call.
bool IsFileMessage(const QString& text) {
    static const QStringList messages = {
        OpenFailed,
        QString::fromUtf8(Written::ReadError),
        QString::fromUtf8(Written::WriteError),
        QString::fromUtf8(Written::CloseError),
    };
    return messages.contains(text);
}
} // namespace Shown

} // namespace brenvola
