#pragma once

#include <QString>
#include <QStringList>

#include "cards/card.h"
#include "image/image_error.h"
#include "profile/image_write.h"
#include "profile/profile_check.h"
#include "profile/rewrite_report.h"

namespace brenvola {

// The core's results in the series window's words (Brazilian Portuguese):
// each kind the core reports has its sentence here and nowhere else.

// Why a file could not be used ("o arquivo não existe", "somente leitura"...).
QString FileErrorText(const ImageError& error);

// Why a profile was refused, with its place ("linha 3, coluna 7: ...").
QString ProfileRefusalText(const ProfileRefusal& refusal);

// What a write left on the card, in the row's words: "gravado e conferido:
// pode retirar o cartão", "cartão cheio", "conferência falhou: byte 12"...
QString WriteResultText(const ImageWriteResult& result);

// Whether the card can be pulled: the image is on it and was read back the same.
bool WriteSucceeded(const ImageWriteResult& result);

// What the rewrite changed besides the profile, one line each; no secret's
// value.
QStringList RewriteNoteTexts(const RewriteReport& report);

// A card's state as its row says it: "sem imagem", "apagada", "igual ao
// perfil", "difere em 3 configurações"...
QString CardStateText(const CardState& state);

// What the state's row adds in its details: the settings that differ, or why
// the card cannot be read.
QString CardStateDetails(const CardState& state);

// A setting that differs, in this window's words: its caption, the card's
// value and the profile's (a secret's both only as "alterado").
struct ShownDifference {
    QString caption;
    QString card;
    QString profile;
};
ShownDifference ShowDifference(const SettingDifference& difference);

// The settings that differ, one line each, card's and profile's values (a
// secret only as "alterado").
QStringList DifferenceLines(const std::vector<SettingDifference>& differences);

// A setting's value as the series window lists it: a text as typed, a list's
// caption, Mode "sim"/"não"; a secret only as "(oculto)".
QString ListedValue(SettingId id, const SettingValue& value);

} // namespace brenvola
