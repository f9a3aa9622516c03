#pragma once

namespace brenvola {

// The series window's texts of what is seen at a glance and what is kept
// between runs (the rest are in series_texts.h). An & marks the letter that
// Alt takes to a control.
namespace SeriesText {

extern const char* const SoundCheck;           // "&Som ao fim de cada cartão"
extern const char* const RunDoneOne;           // "%1 gravado e conferido"
extern const char* const RunDoneMany;          // "%1 gravados e conferidos"
extern const char* const RunFailedOne;         // "%1 falhou"
extern const char* const RunFailedMany;        // "%1 falharam"
extern const char* const RunWaiting;           // "%1 aguardando confirmação"
extern const char* const RunSeparator;         // " · "
extern const char* const DetailsPlaceholder;   // the details pane with no card chosen
extern const char* const LastProfileNotOpened; // "O último perfil usado não foi aberto: %1"

} // namespace SeriesText

} // namespace brenvola
