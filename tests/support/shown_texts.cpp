#include "shown_texts.h"

#include <QStringList>

namespace Shown {
const QString Title = QStringLiteral("Brenvola");
const QString Saved = QStringLiteral(u"Configuração salva com êxito");
const QString Server1Required = QStringLiteral(u"Servidor 1 é obrigatório\n");
const QString OpenFailed = QStringLiteral(u"Erro ao tentar abrir arquivo de configuração");

QString ServerIncomplete(int server) {
    return QStringLiteral("Servidor %1 preenchimento incorreto\n").arg(server);
}

QString NotAnInteger(const QString& text) {
    return QStringLiteral("''%1'' is not a valid integer value.").arg(text);
}

bool IsFileMessage(const QString& text) {
    static const QStringList messages = {
        OpenFailed,
        QStringLiteral(u"Erro ao tentar ler arquivo de configuração"),
        QStringLiteral(u"Erro ao tentar gravar arquivo de configuração"),
        QStringLiteral(u"Erro ao tentar fechar arquivo de configuração"),
    };
    return messages.contains(text);
}
} // namespace Shown
