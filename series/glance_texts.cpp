/*
 * Defines the window's glance texts as constants; each %1 is a place for the caller to fill, and a
 * One form is for a count of exactly 1.
 */
#include "series/glance_texts.h"

namespace brenvola::SeriesText {

const char* const SoundCheck = "&Som ao fim de cada cartão";
const char* const RunDoneOne = "%1 gravado e conferido";
const char* const RunDoneMany = "%1 gravados e conferidos";
const char* const RunFailedOne = "%1 falhou";
const char* const RunFailedMany = "%1 falharam";
// One form serves every count, as "aguardando" does not change in the plural.
const char* const RunWaiting = "%1 aguardando confirmação";
const char* const RunSeparator = " · ";
const char* const DetailsPlaceholder = "Escolha um cartão na lista para ver aqui os seus detalhes.";
const char* const LastProfileNotOpened = "O último perfil usado não foi aberto de novo: %1";

} // namespace brenvola::SeriesText
