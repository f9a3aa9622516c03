#pragma once

#include <QString>
#include <vector>

#include "series/file_choice.h"

namespace brenvola {

// Every text the series window shows of its own, in Brazilian Portuguese, in
// one table. An & marks the letter that Alt takes to a control. What the core reports (a card's
// state, a write's result, why a profile is refused) is worded in series_wording.*.
namespace SeriesText {

extern const char* const WindowTitle; // "Brenvola: gravação em série"
extern const char* const BoxTitle;    // the title of the window's message boxes

extern const char* const ProfileGroup;               // "Perfil"
extern const char* const NoProfile;                  // no profile open yet
extern const char* const OpenProfile;                // "Abrir perfil…"
extern const char* const CreateProfile;              // "Criar perfil a partir de um cartão…"
extern const char* const IncludeSecrets;             // "incluir PIN e senha"
extern const char* const SettingColumn;              // "Configuração"
extern const char* const ValueColumn;                // "Valor"
extern const char* const Hidden;                     // "(oculto)"
extern const std::vector<FileFilter> ProfileFilters; // the types of profiles
extern const std::vector<FileFilter> ImageFilters;   // the type of card images
extern const char* const ChooseProfile;              // the open dialog's title
extern const char* const ChooseCardImage;            // the dialog that picks a card's image
extern const char* const SaveProfileAs;              // the save dialog's title
extern const char* const ProfileSaved;               // "Perfil salvo em %1."
extern const char* const ProfileNotSaved;            // "O perfil não foi salvo: %1"
extern const char* const CardNotRead;                // "O cartão não foi lido: %1"

extern const char* const CardsGroup;    // "Cartões"
extern const char* const CardColumn;    // "Cartão"
extern const char* const LabelColumn;   // "Rótulo"
extern const char* const StateColumn;   // "Estado"
extern const char* const ResultColumn;  // "Resultado"
extern const char* const DetailsColumn; // "Detalhes"
extern const char* const AddFolder;     // "Adicionar pasta…"
extern const char* const ChooseFolder;  // the folder dialog's title
extern const char* const Write;         // "Gravar"
extern const char* const WriteWaiting;  // "Gravar" when nothing is chosen and cards wait
extern const char* const WriteAll;      // "Gravar em todos"
extern const char* const WriteInserted; // "Gravar automaticamente os cartões inseridos"
extern const char* const NoLabel;       // a volume without a label

extern const char* const ConfirmTitle;       // the confirmation's title
extern const char* const ConfirmText;        // "%1 tem outros valores. Gravar o perfil por cima?"
extern const char* const ConfirmManyText;    // "%1 cartões têm outros valores…"
extern const char* const CardValueColumn;    // "No cartão"
extern const char* const ProfileValueColumn; // "No perfil"
extern const char* const SecretChanged;      // "alterado"

extern const char* const Waiting;            // a card held for confirmation
extern const char* const CardChanged;        // a write that found another image than shown
extern const char* const LeftBeforeWrite;    // a card that left while its box was open
extern const char* const NoCardNotWritten;   // a write asked of a reader with no card
extern const char* const NotAsWritten;       // the state after a check that read other bytes
extern const char* const PulledState;        // the state of a card pulled during its write
extern const char* const PulledDuringWrite;  // its result
extern const char* const ClearPulled;        // "Limpar retirados"
extern const char* const SecretsOnCard;      // the confirmation's line on a card's PIN/password
extern const char* const ClearSecrets;       // its check box
extern const char* const CopyKept;           // "cópia do cartão anterior: %1"
extern const char* const CopyNotKept;        // a write stopped for want of its copy
extern const char* const Empty;              // "(vazio)": an empty secret
extern const char* const NotReadable;        // a write refused for a card not read
extern const char* const Writing;            // "gravando…"
extern const char* const Reading;            // "lendo…"
extern const char* const ClosingAfterWrites; // a close asked for while cards are written

extern const char* const RecordGroup;               // "Registro"
extern const char* const ChangeRecord;              // "Alterar…"
extern const char* const OpenRecord;                // "Abrir registro"
extern const char* const ChooseRecord;              // the record's save dialog
extern const std::vector<FileFilter> RecordFilters; // the types of records
extern const char* const RecordFailed; // "O registro não foi gravado (%1): o cartão está gravado."
extern const char* const RecordMissing; // "Ainda não há registro: %1"

// What is seen at a glance and what is kept between runs.
extern const char* const SoundCheck;           // "&Som ao fim de cada cartão"
extern const char* const RunDoneOne;           // "%1 gravado e conferido"
extern const char* const RunDoneMany;          // "%1 gravados e conferidos"
extern const char* const RunFailedOne;         // "%1 falhou"
extern const char* const RunFailedMany;        // "%1 falharam"
extern const char* const RunWaiting;           // "%1 aguardando confirmação"
extern const char* const RunSeparator;         // " · "
extern const char* const DetailsPlaceholder;   // the details pane with no card chosen
extern const char* const LastProfileNotOpened; // "O último perfil usado não foi aberto de novo: %1"

} // namespace SeriesText

// The boxes' buttons, each saying what it does, and the record shown.
namespace SeriesText {
extern const char* const CloseNote;       // "&Fechar": the one button of a box that tells
extern const char* const WriteOverButton; // "&Gravar por cima": the confirmation's yes
extern const char* const CancelButton;    // "&Cancelar": the confirmation's no
extern const char* const WaitButton;      // "&Aguardar as gravações": a close held for writes
extern const char* const RecordNotShown;  // nothing could open the record nor show its folder
} // namespace SeriesText

// A text of the table as Qt holds it.
inline QString Tr(const char* text) {
    return QString::fromUtf8(text);
}

// The eject after a good verification (series/card_eject.h).
namespace SeriesText {

extern const char* const EjectAfterVerification; // "Ejetar o cartão depois de conferido"
extern const char* const Ejected;                // "ejetado: pode retirar o cartão"
extern const char* const NotEjected;             // "não ejetado: %1", %1 why
extern const char* const EjectBusy;              // another program holds the volume
extern const char* const EjectRefused;           // the system refused
extern const char* const EjectNoAnswer;          // the system did not answer
extern const char* const EjectUnavailable;       // no service that ejects
extern const char* const EjectOtherCard;         // another card is at the place now

} // namespace SeriesText

} // namespace brenvola
