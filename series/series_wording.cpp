/*
 * Turns the result structures of the core into the Portuguese sentences the window shows. Every
 * function works from its arguments alone, mostly by a switch on a kind or outcome, and keeps no
 * state, so none depends on another having been called first. Longer sentences are put together
 * from smaller ones: a profile's refusal is a place followed by a reason, and a failed write ends
 * in the words for its file error when it has none of its own. The helpers in the unnamed
 * namespaces give such fragments, often without the setting's name or the line, which the caller
 * puts in front.
 */
#include "series/series_wording.h"

#include "image/image_inspect.h"
#include "image/image_layout.h"
#include "image/setting_rules.h"
#include "image/setting_shown.h"
#include "series/series_texts.h"

namespace brenvola {

namespace {

// The cast picks one overload of QString::number whatever type size_t is on the platform, and
// keeps values above 32 bits whole.
QString Number(std::size_t n) {
    return QString::number(static_cast<qulonglong>(n));
}

// A character as a message shows it: printable ones in quotes, others by
// their code.
QString CharacterText(char32_t c) {
    // The ranges are the C0 controls, DEL and the C1 controls, none of which has a visible form.
    // The code is padded to four hex digits and then raised to capitals, so 0x9f becomes "U+009F".
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
        return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
    }
    // The length of 1 is needed because c is a single code point with no terminator after it. A
    // character above U+FFFF becomes two QChars and is still shown as one.
    return QStringLiteral("\"%1\"").arg(QString::fromUcs4(&c, 1));
}

// A key as given, in quotes; a profile's key is never a secret's value.
QString KeyText(const std::optional<std::string>& key) {
    // An error without a key gives an empty string, so the sentence around it still reads, only
    // with nothing in the key's place. The conversion goes through c_str(), so a key would be
    // shown up to its first zero byte.
    return key ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(key->c_str())) : QString();
}

// Gives the caption followed by the layout's name in parentheses. Both go into one arg call, which
// fills the markers at once, so a "%2" inside the caption would not be taken for a marker.
QString SettingText(SettingId id) {
    return QStringLiteral("%1 (%2)").arg(Tr(WindowCaption(id)), Tr(LayoutOf(id).name));
}

// The result is a clause that ParseErrorText puts after "não é JSON: ", so it starts in lower
// case. Only ControlInQuotes and Punctuation read error.character. The switch has no default,
// which lets a compiler warn when a new kind is added without a sentence.
QString MalformedText(const ProfileError& error) {
    switch (error.malformed) {
    case MalformedJson::EndsEarly:
        return QStringLiteral("o texto termina antes de fechar o objeto com }");
    case MalformedJson::AfterObject:
        return QStringLiteral("há texto depois do objeto");
    case MalformedJson::LoneSurrogate:
        return QStringLiteral("um escape \\u de um caractere incompleto");
    case MalformedJson::ControlInQuotes:
        return QStringLiteral("caractere de controle %1 entre aspas")
            .arg(CharacterText(error.character));
    case MalformedJson::BadEscape:
        return QStringLiteral("um escape com \\ que o JSON não tem");
    case MalformedJson::TextInQuotes:
        return QStringLiteral("texto entre aspas inesperado (falta uma vírgula ou dois-pontos?)");
    case MalformedJson::Punctuation:
        return QStringLiteral("%1 inesperado").arg(CharacterText(error.character));
    case MalformedJson::BareWord:
        return QStringLiteral("uma palavra sem aspas");
    }
    return QString();
}

// The reason only: ProfileRefusalText puts the line and column in front. Kinds that call for the
// same correction share a sentence, as the three for binary, object and list values do.
QString ParseErrorText(const ProfileError& error) {
    switch (error.kind) {
    case ProfileErrorKind::Utf32Mark:
        return QStringLiteral("texto em UTF-32, que não é lido: salve-o em UTF-8");
    case ProfileErrorKind::Utf16OddLength:
    case ProfileErrorKind::Utf16LoneHalf:
        return QStringLiteral("texto em UTF-16 danificado");
    case ProfileErrorKind::NulByte:
        return QStringLiteral("um byte zero no texto");
    case ProfileErrorKind::NotUtf8:
        return QStringLiteral("o texto não está em UTF-8");
    case ProfileErrorKind::Malformed:
        return QStringLiteral("não é JSON: ") + MalformedText(error);
    case ProfileErrorKind::Empty:
        return QStringLiteral("o perfil está vazio");
    case ProfileErrorKind::NotAnObject:
        return QStringLiteral("não é um objeto JSON { }");
    case ProfileErrorKind::ListNotObject:
        return QStringLiteral("é uma lista JSON [ ], não um objeto { }");
    case ProfileErrorKind::UnknownSetting:
        return QStringLiteral("configuração desconhecida %1").arg(KeyText(error.key));
    case ProfileErrorKind::DuplicateSetting:
        return QStringLiteral("%1 aparece duas vezes (primeiro na linha %2)")
            .arg(KeyText(error.key), Number(error.firstLine));
    case ProfileErrorKind::DuplicateFileKey:
        return QStringLiteral("a chave \"file\" aparece duas vezes");
    case ProfileErrorKind::NullValue:
        return QStringLiteral("%1 sem valor (null)").arg(KeyText(error.key));
    case ProfileErrorKind::BinaryValue:
    case ProfileErrorKind::ObjectValue:
    case ProfileErrorKind::ListValue:
        return QStringLiteral("o valor de %1 não é um texto nem um número").arg(KeyText(error.key));
    case ProfileErrorKind::TextExpected:
        return QStringLiteral("o valor de %1 deve ser um texto entre aspas")
            .arg(KeyText(error.key));
    case ProfileErrorKind::WholeNumberExpected:
        // The number is quoted as the error holds it, for example "não 1.5"; without one the
        // sentence ends earlier instead of trailing off after "não". Key and number must go into
        // the same arg call: the key is free text from the file, and with chained calls a "%2" in
        // it would take the number's place.
        return error.number.empty()
                   ? QStringLiteral("o valor de %1 deve ser um número inteiro")
                         .arg(KeyText(error.key))
                   : QStringLiteral("o valor de %1 deve ser um número inteiro, não %2")
                         .arg(KeyText(error.key), QString::fromUtf8(error.number.c_str()));
    case ProfileErrorKind::Unknown:
        break;
    }
    return QStringLiteral("não é um perfil");
}

// The setting itself is not named here, since ProfileRefusalText writes it before this text. The
// id serves to tell whether the value is a secret and to look up the captions of a list.
QString ValueRefusalText(SettingId id, const ValueRefusal& refusal) {
    switch (refusal.kind) {
    case ValueRefusalKind::PortBoolean:
    case ValueRefusalKind::PortNotNumber:
        return QStringLiteral("a porta deve ser um número de 0 a 65535");
    case ValueRefusalKind::PortTooLong:
        return QStringLiteral("mais de %1 caracteres").arg(Number(refusal.limit));
    case ValueRefusalKind::TextExpected:
        return QStringLiteral("deve ser um texto entre aspas");
    case ValueRefusalKind::ControlCharacter:
        return QStringLiteral("caractere de controle %1 na posição %2")
            .arg(CharacterText(refusal.character), Number(refusal.position));
    case ValueRefusalKind::NotUtf8:
        return QStringLiteral("o texto não está em UTF-8");
    case ValueRefusalKind::NoWindows1252Form:
        // For a secret the character would be a piece of its value, so only its position is told;
        // for other settings both are shown.
        return IsSecret(id)
                   ? QStringLiteral("um caractere que o aparelho não guarda, na posição %1")
                         .arg(Number(refusal.position))
                   : QStringLiteral("o caractere %1 (posição %2) o aparelho não guarda")
                         .arg(CharacterText(refusal.character), Number(refusal.position));
    case ValueRefusalKind::TextTooLong:
        return QStringLiteral("mais de %1 caracteres").arg(Number(refusal.limit));
    case ValueRefusalKind::WordBoolean:
    case ValueRefusalKind::WordNotDigits:
    case ValueRefusalKind::WordOutside:
        // Chained calls fill the lowest marker still left, so the order matters: limits 1 and 10
        // give "deve ser um número de 1 a 10", and swapping the calls would swap the limits.
        return QStringLiteral("deve ser um número de %1 a %2")
            .arg(refusal.lowest)
            .arg(refusal.highest);
    case ValueRefusalKind::ListBoolean:
    // The captions are asked for each time, so the sentence follows the list as the core defines
    // it. Two captions A and B give: deve ser um destes: "A", "B".
    case ValueRefusalKind::ListNoSuchItem: {
        QStringList captions;
        for (const std::string& caption : ListCaptions(id)) {
            captions << QStringLiteral("\"%1\"").arg(QString::fromUtf8(caption.c_str()));
        }
        return QStringLiteral("deve ser um destes: ") + captions.join(QStringLiteral(", "));
    }
    case ValueRefusalKind::FlagNotOnOff:
        return QStringLiteral("deve ser true ou false");
    }
    // Reached only by a kind without a case above; the setting's name is then still followed by
    // some reason.
    return QStringLiteral("valor inválido");
}

// Zero stands for "not known" in both arguments. Place(3, 7) gives "linha 3, coluna 7: ", Place(3,
// 0) gives "linha 3: ", and a line of 0 gives nothing even when there is a column. The closing
// colon and space belong to the result, so callers join the reason directly.
QString Place(std::size_t line, std::size_t column) {
    if (line == 0) {
        return QString();
    }
    return column == 0 ? QStringLiteral("linha %1: ").arg(Number(line))
                       : QStringLiteral("linha %1, coluna %2: ").arg(Number(line), Number(column));
}

// The card is not there: its file or folder went. An I/O error of a card
// still there is not this; whether the card went is told by its row.
bool Pulled(const ImageError& error) {
    return error.kind == ImageErrorKind::Gone || error.kind == ImageErrorKind::Missing ||
           error.kind == ImageErrorKind::FolderMissing;
}

// The words of a failed write that the user can act on.
QString WriteErrorText(const ImageError& error, bool during) {
    // These kinds get shorter words than FileErrorText has for them, and without "não gravado" in
    // front. The remaining kinds leave by the default and are first tested for a pulled card, then
    // given the general sentence.
    switch (error.kind) {
    case ImageErrorKind::NoSpace:
    case ImageErrorKind::TooLarge:
        return QStringLiteral("cartão cheio");
    case ImageErrorKind::ReadOnly:
    case ImageErrorKind::Permission:
        return QStringLiteral("somente leitura");
    case ImageErrorKind::InUse:
        return QStringLiteral("em uso");
    default:
        break;
    }
    // The only place where during counts: WriteResultText passes false for NotTaken and true for
    // NotWritten, so the user learns whether the card went before or in the middle of the write.
    if (Pulled(error)) {
        return during ? QStringLiteral("cartão retirado durante a gravação")
                      : QStringLiteral("cartão retirado");
    }
    return QStringLiteral("não gravado: ") + FileErrorText(error);
}

} // namespace

// Gives a fragment without capital or full stop, because callers put it after a colon or inside
// parentheses. No error gives an empty string. It is declared in the header, which lets
// WriteErrorText above call it before this definition.
QString FileErrorText(const ImageError& error) {
    switch (error.kind) {
    case ImageErrorKind::None:
        return QString();
    case ImageErrorKind::Missing:
        return QStringLiteral("o arquivo não existe");
    case ImageErrorKind::NotRegularFile:
        return QStringLiteral("não é um arquivo comum (um dispositivo ou um canal)");
    case ImageErrorKind::Folder:
        return QStringLiteral("é uma pasta, não um arquivo");
    case ImageErrorKind::LinkTargetMissing:
        return QStringLiteral("um atalho para um arquivo que não existe");
    case ImageErrorKind::FolderMissing:
        return QStringLiteral("a pasta não existe");
    case ImageErrorKind::EmptyName:
        return QStringLiteral("nome vazio");
    case ImageErrorKind::InUse:
        return QStringLiteral("em uso por outro programa");
    case ImageErrorKind::Permission:
        return QStringLiteral("sem permissão");
    case ImageErrorKind::ReadOnly:
        return QStringLiteral("somente leitura");
    case ImageErrorKind::NoSpace:
        return QStringLiteral("sem espaço");
    case ImageErrorKind::TooLarge:
        return QStringLiteral("acima do limite de tamanho de arquivo");
    case ImageErrorKind::Interrupted:
        return QStringLiteral("interrompido");
    case ImageErrorKind::Exists:
        return QStringLiteral("já existe um arquivo com esse nome");
    case ImageErrorKind::NotSupported:
        return QStringLiteral("o sistema de arquivos do cartão não permite");
    case ImageErrorKind::InputOutput:
        return QStringLiteral("erro de leitura ou gravação no cartão");
    case ImageErrorKind::Gone:
        return QStringLiteral("o cartão foi retirado");
    case ImageErrorKind::System:
        break;
    }
    // System, and a kind without a case, are told by number: a code of 5 gives "erro do sistema
    // 5".
    return QStringLiteral("erro do sistema %1").arg(error.code);
}

QString ProfileRefusalText(const ProfileRefusal& refusal) {
    switch (refusal.kind) {
    case ProfileRefusalKind::File:
        // The breaks in this inner switch leave only the inner switch, so Read and Failed go on to
        // the sentence below it, built from the file's error. The other two outcomes have their
        // own sentence and don't use that error.
        switch (refusal.file.outcome) {
        case ProfileFileOutcome::NotFileNorPipe:
            return QStringLiteral("não é um arquivo (é uma pasta ou um dispositivo)");
        case ProfileFileOutcome::TooLarge:
            return QStringLiteral("maior que 1 MiB, o que nenhum perfil é");
        case ProfileFileOutcome::Read:
        case ProfileFileOutcome::Failed:
            break;
        }
        return QStringLiteral("não foi lido: ") + FileErrorText(refusal.file.error);
    case ProfileRefusalKind::Text:
        return Place(refusal.parse.line, refusal.parse.column) + ParseErrorText(refusal.parse);
    case ProfileRefusalKind::Value:
        // A refused value is placed by line only, hence the column of 0. The parts join as place,
        // setting, reason, for example "linha 4: " then caption and name, then ": deve ser um
        // número de 1 a 10".
        return Place(refusal.assignment.line, 0) + SettingText(refusal.assignment.id) +
               QStringLiteral(": ") + ValueRefusalText(refusal.assignment.id, refusal.value);
    }
    return QString();
}

// Must stay in step with WriteResultText, which tells the user to pull the card for this same
// outcome and no other. A partly written, unverified or changed card counts as not succeeded.
bool WriteSucceeded(const ImageWriteResult& result) {
    return result.outcome == ImageWriteOutcome::Written;
}

// The outcome decides which other fields are read: error for NotTaken, NotWritten, PartlyWritten
// and VerifyFailed, size for NotAnImage, problems for Refused and firstDifference for some failed
// verifications.
QString WriteResultText(const ImageWriteResult& result) {
    switch (result.outcome) {
    case ImageWriteOutcome::Written:
        return QStringLiteral("gravado e conferido: pode retirar o cartão");
    case ImageWriteOutcome::NotTaken:
        return WriteErrorText(result.error, false);
    case ImageWriteOutcome::NotAnImage:
        return QStringLiteral("não gravado: não é uma imagem (%1 bytes)")
            .arg(static_cast<qulonglong>(result.size));
    // All problems go on one line, since the text is a row's result: two of them read "não
    // gravado: a; b". The messages are shown as the core words them.
    case ImageWriteOutcome::Refused: {
        QStringList problems;
        for (const ServerProblem& problem : result.problems) {
            problems << QString::fromUtf8(problem.message.c_str());
        }
        return QStringLiteral("não gravado: ") + problems.join(QStringLiteral("; "));
    }
    case ImageWriteOutcome::NotWritten:
        // What the card held was put back: nothing of the write is on it.
        return WriteErrorText(result.error, true);
    case ImageWriteOutcome::PartlyWritten:
        // Both sentences tell the user to write again, because the image on the card is incomplete
        // either way. Only the cause differs, and a pulled card gets its own wording rather than
        // the general file error.
        return Pulled(result.error)
                   ? QStringLiteral(
                         "cartão retirado durante a gravação: a imagem ficou incompleta, "
                         "grave de novo")
                   : QStringLiteral("a imagem ficou incompleta (%1): grave de novo")
                         .arg(FileErrorText(result.error));
    case ImageWriteOutcome::VerifyFailed:
        // Verification fails in two ways. An error is reported as the cause; without one the bytes
        // differed, and only then is firstDifference shown, as in "byte 12".
        if (result.error.Failed()) {
            return QStringLiteral("conferência falhou: ") + FileErrorText(result.error);
        }
        return QStringLiteral("conferência falhou: byte %1").arg(Number(result.firstDifference));
    case ImageWriteOutcome::Changed:
        return Tr(SeriesText::CardChanged);
    }
    return QString();
}

// The lines keep the order of the report's notes, with the DNS warnings after them. An empty
// report gives an empty list.
QStringList RewriteNoteTexts(const RewriteReport& report) {
    QStringList lines;
    for (const RewriteNote& note : report.besidesAsked) {
        // A StoredAs note is complete with its own id, kept and given values. The continue keeps
        // it from reaching the code below, which reads note.drop.
        if (note.kind == RewriteNoteKind::StoredAs) {
            lines << QStringLiteral("%1: gravado como %2 (o perfil diz %3)")
                         .arg(SettingText(note.id), QString::fromUtf8(note.kept.c_str()),
                              QString::fromUtf8(note.given.c_str()));
            continue;
        }
        const RewriteDrop& drop = note.drop;
        // The value now on the card, as an ending for some of the lines below. It is empty when
        // there is no value to show or when the setting is a secret, so the cases can add it
        // without testing again.
        const QString now =
            note.now.empty() || IsSecret(drop.id)
                ? QString()
                : QStringLiteral(" (agora %1)").arg(QString::fromUtf8(note.now.c_str()));
        switch (drop.kind) {
        case RewriteDropKind::Replaced:
            lines << SettingText(drop.id) +
                         QStringLiteral(
                             ": o valor do cartão era inválido e foi trocado pelo padrão") +
                         now;
            break;
        case RewriteDropKind::AfterText:
            lines << SettingText(drop.id) +
                         QStringLiteral(": bytes depois do fim do texto apagados");
            break;
        case RewriteDropKind::DefaultDns:
            lines << SettingText(drop.id) + QStringLiteral(": vazio, gravado o servidor padrão") +
                         now;
            break;
        case RewriteDropKind::Rewritten:
            lines << SettingText(drop.id) + QStringLiteral(": bytes regravados") + now;
            break;
        case RewriteDropKind::FreeBytes:
            // These bytes belong to no setting, so the line names a range instead of a caption:
            // first 100 and last 120 give "bytes 100 a 120, fora das configurações, apagados".
            lines << QStringLiteral("bytes %1 a %2, fora das configurações, apagados")
                         .arg(drop.range.first)
                         .arg(drop.range.last);
            break;
        case RewriteDropKind::ExtendedShort:
            lines << QStringLiteral("o arquivo era menor que uma imagem e foi completado");
            break;
        }
    }
    // These are warnings about addresses as they stand, not changes made by the rewrite, so each
    // line shows the text that is not an IP address.
    for (const std::string& dns : report.dnsNotDotted) {
        lines << QStringLiteral("%1: \"%2\" não é um endereço IP, que o aparelho não pode usar")
                     .arg(SettingText(SettingId::Dns), QString::fromUtf8(dns.c_str()));
    }
    return lines;
}

QString CardStateText(const CardState& state) {
    switch (state.kind) {
    case CardStateKind::Reading:
        return Tr(SeriesText::Reading);
    case CardStateKind::NoImage:
        return QStringLiteral("sem imagem");
    case CardStateKind::Erased:
        return QStringLiteral("apagada");
    case CardStateKind::SameAsProfile:
        return QStringLiteral("igual ao perfil");
    case CardStateKind::Differs:
        // Portuguese needs the singular for exactly one; three give "difere em 3 configurações".
        // The arg call belongs to the plural text alone, as the singular has no marker to fill.
        return state.differences.size() == 1 ? QStringLiteral("difere em 1 configuração")
                                             : QStringLiteral("difere em %1 configurações")
                                                   .arg(Number(state.differences.size()));
    case CardStateKind::HasValues:
        return QStringLiteral("com valores");
    case CardStateKind::NotAnImage:
        return QStringLiteral("não é uma imagem (%1 bytes)")
            .arg(static_cast<qulonglong>(state.size));
    case CardStateKind::ReadOnly:
        return QStringLiteral("somente leitura");
    case CardStateKind::InUse:
        return QStringLiteral("em uso por outro programa");
    case CardStateKind::Unreadable:
        return QStringLiteral("ilegível");
    case CardStateKind::NoCard:
        return QStringLiteral("nenhum cartão na leitora");
    }
    return QString();
}

// Only three kinds have something to add: the captions that differ, what a read-only card holds,
// and why a card is unreadable. The rest give an empty string, so a new kind shows no details
// until it gets a case.
QString CardStateDetails(const CardState& state) {
    switch (state.kind) {
    case CardStateKind::Differs: {
        QStringList captions;
        for (const SettingDifference& difference : state.differences) {
            captions << Tr(WindowCaption(difference.id));
        }
        return captions.join(QStringLiteral(", "));
    }
    case CardStateKind::ReadOnly: {
        // A copy with the kind replaced by the held one lets CardStateText word it from the same
        // differences and size. A read-only card that holds three differing settings gives "tem:
        // difere em 3 configurações".
        CardState held = state;
        held.kind = state.held;
        // When the held kind is ReadOnly as well there is nothing more to tell, and the details
        // would only repeat the row's state.
        return held.kind == CardStateKind::ReadOnly ? QString()
                                                    : QStringLiteral("tem: ") + CardStateText(held);
    }
    case CardStateKind::Unreadable:
        // Tested before the error, so a card that timed out is told as not responding whatever
        // state.error holds.
        if (state.timedOut) {
            return QStringLiteral("o cartão não responde");
        }
        return FileErrorText(state.error);
    default:
        return QString();
    }
}

namespace {

// A value the core shows as the window does, in this window's words: Mode's
// "on" and "off" as "sim" and "não".
QString InOurWords(SettingId id, const std::string& shown) {
    // Only flag settings are translated, and any text other than exactly "on" reads as "não".
    // Other settings pass through as the core shows them.
    if (LayoutOf(id).encoding == SettingEncoding::Flag) {
        return shown == "on" ? QStringLiteral("sim") : QStringLiteral("não");
    }
    return QString::fromUtf8(shown.c_str());
}

} // namespace

ShownDifference ShowDifference(const SettingDifference& difference) {
    // For a secret both sides get the same word, and the card's and profile's values are not read
    // at all. Callers can therefore show either field without testing for a secret.
    if (difference.secret) {
        return {Tr(WindowCaption(difference.id)), Tr(SeriesText::SecretChanged),
                Tr(SeriesText::SecretChanged)};
    }
    return {Tr(WindowCaption(difference.id)), InOurWords(difference.id, difference.card),
            InOurWords(difference.id, difference.profile)};
}

QStringList DifferenceLines(const std::vector<SettingDifference>& differences) {
    QStringList lines;
    for (const SettingDifference& difference : differences) {
        const ShownDifference shown = ShowDifference(difference);
        // A secret has the same word on both sides, so it is written once; other settings read as
        // caption, card's value, arrow, profile's value, the direction a write would take.
        lines
            << (difference.secret
                    ? QStringLiteral("%1: %2").arg(shown.caption, shown.card)
                    : QStringLiteral("%1: %2 → %3").arg(shown.caption, shown.card, shown.profile));
    }
    return lines;
}

QString ListedValue(SettingId id, const SettingValue& value) {
    // This test must stay first: the lines below put the value itself into the text. An empty
    // secret is told apart from a set one, so the user can see whether there is one without seeing
    // it.
    if (IsSecret(id)) {
        return value.text.empty() ? Tr(SeriesText::Empty) : Tr(SeriesText::Hidden);
    }
    // A flag is read from value.on, not from the text that ShownSetting makes, and gets the same
    // two words as in InOurWords, so lists and differences agree.
    if (LayoutOf(id).encoding == SettingEncoding::Flag) {
        return value.on ? QStringLiteral("sim") : QStringLiteral("não");
    }
    return QString::fromUtf8(ShownSetting(id, value).c_str());
}

} // namespace brenvola
