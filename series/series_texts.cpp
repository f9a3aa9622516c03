/*
 * Holds the window's wording as UTF-8 literals, which Tr decodes at the place of use; the file
 * must therefore stay in UTF-8. A text with %1 is completed with QString::arg, and a rewording
 * that drops the mark loses the value it carries.
 */
#include "series/series_texts.h"

namespace brenvola::SeriesText {

const char* const WindowTitle = "Brenvola: gravação em série";
const char* const BoxTitle = "Brenvola";

const char* const ProfileGroup = "Perfil";
// The label wraps this within a fixed height of two lines; longer wording would be cut.
const char* const NoProfile = "Nenhum perfil aberto: abra um perfil para gravar os cartões.";
const char* const OpenProfile = "&Abrir perfil…";
const char* const CreateProfile = "&Criar perfil a partir de um cartão…";
const char* const IncludeSecrets = "incluir &PIN e senha";
const char* const SettingColumn = "Configuração";
const char* const ValueColumn = "Valor";
const char* const Hidden = "(oculto)";
// Unlike the plain pointers, the filter lists are built while the program starts, in no fixed
// order between source files: a static object elsewhere must not read them in its constructor.
// Patterns within one entry are parted by a space.
const std::vector<FileFilter> ProfileFilters = {{"Perfis", "*.json *.jsonl"},
                                                {"Todos os arquivos", "*"}};
const std::vector<FileFilter> ImageFilters = {{"Imagem do cartão", "BRENVOLA.E2P *.e2p"}};
const char* const ChooseProfile = "Abrir perfil";
const char* const ChooseCardImage = "Ler o BRENVOLA.E2P de um cartão";
const char* const SaveProfileAs = "Salvar o perfil";
const char* const ProfileSaved = "Perfil salvo em %1.";
const char* const ProfileNotSaved = "O perfil não foi salvo: %1";
const char* const CardNotRead = "O cartão não foi lido: %1";

const char* const CardsGroup = "Cartões";
const char* const CardColumn = "Cartão";
const char* const LabelColumn = "Rótulo";
const char* const StateColumn = "Estado";
const char* const ResultColumn = "Resultado";
const char* const DetailsColumn = "Detalhes";
// The letter is d, as A already belongs to OpenProfile in the same window.
const char* const AddFolder = "A&dicionar pasta…";
const char* const ChooseFolder = "Adicionar a pasta de um cartão";
const char* const Write = "&Gravar";
// Shares its letter with Write, so Alt+G stays the same whichever of the two is shown.
const char* const WriteWaiting = "&Gravar os que aguardam (%1)";
const char* const WriteAll = "Gravar em &todos";
const char* const WriteInserted = "Gravar a&utomaticamente os cartões inseridos";
const char* const NoLabel = "(sem rótulo)";

const char* const ConfirmTitle = "Gravar por cima de outros valores?";
const char* const ConfirmText = "O cartão %1 tem outros valores. Gravar o perfil por cima?";
// Here %1 is a number of cards, while in ConfirmText it names one. The two pieces are joined as
// they stand: the space that ends the first keeps "se" and "ainda" apart. The condition it
// promises is the one CardChanged reports as broken.
const char* const ConfirmManyText =
    "%1 cartões têm outros valores. Gravar o perfil por cima de todos? Cada um só é gravado se "
    "ainda tiver o que está listado.";
const char* const CardValueColumn = "No cartão";
const char* const ProfileValueColumn = "No perfil";
const char* const SecretChanged = "alterado";

const char* const Waiting = "aguardando confirmação: clique em Gravar";
const char* const CardChanged = "o cartão mudou: confira de novo";
const char* const LeftBeforeWrite = "O cartão %1 foi retirado antes da gravação: nada foi gravado.";
const char* const NoCardNotWritten = "não gravado: nenhum cartão na leitora";
const char* const NotAsWritten = "não guardou o que foi gravado";
// The state column grows to its widest text, so long wording here takes room from the details.
const char* const PulledState = "retirado";
const char* const PulledDuringWrite =
    "cartão retirado durante a gravação: pode estar incompleto, grave de novo";
const char* const ClearPulled = "&Limpar retirados";
const char* const SecretsOnCard =
    "O cartão tem PIN ou senha do cliente anterior, que o perfil não define.";
const char* const ClearSecrets = "Apagar o &PIN e a senha do cartão";
const char* const CopyKept = "cópia do cartão anterior: %1";
const char* const CopyNotKept = "não gravado: a cópia do cartão não foi guardada (%1)";
const char* const Empty = "(vazio)";
const char* const NotReadable = "não gravado: o cartão ainda não foi lido";
const char* const Writing = "gravando…";
const char* const Reading = "lendo…";
// closeEvent shows this once, at the first close asked for while writes run.
const char* const ClosingAfterWrites =
    "Há cartões sendo gravados: a janela fecha quando as gravações terminarem.";

const char* const RecordGroup = "Registro";
const char* const ChangeRecord = "A&lterar…";
const char* const OpenRecord = "Abrir &registro";
const char* const ChooseRecord = "Arquivo do registro";
const std::vector<FileFilter> RecordFilters = {{"Registro", "*.jsonl"}, {"Todos os arquivos", "*"}};
// Says that the card itself is written, so it fits only a failure of the record that follows a
// good write.
const char* const RecordFailed = "O registro não foi gravado (%1): o cartão está gravado.";
const char* const RecordMissing = "Ainda não há registro: %1";

// The boxes reuse letters of the main window, such as A, C and G: a shortcut acts only in the
// window that is active.
const char* const CloseNote = "&Fechar";
const char* const WriteOverButton = "&Gravar por cima";
const char* const CancelButton = "&Cancelar";
const char* const WaitButton = "&Aguardar as gravações";
const char* const RecordNotShown =
    "Nenhum programa abriu o registro, nem a sua pasta. O registro está em: %1";

const char* const SoundCheck = "&Som ao fim de cada cartão";
// Portuguese inflects these with the number, hence the pairs: "1 falhou", "3 falharam". RunWaiting
// reads the same for 1 and for 3.
const char* const RunDoneOne = "%1 gravado e conferido";
const char* const RunDoneMany = "%1 gravados e conferidos";
const char* const RunFailedOne = "%1 falhou";
const char* const RunFailedMany = "%1 falharam";
const char* const RunWaiting = "%1 aguardando confirmação";
const char* const RunSeparator = " · ";
// Qt shows this whenever the details pane is empty.
const char* const DetailsPlaceholder = "Escolha um cartão na lista para ver aqui os seus detalhes.";
const char* const LastProfileNotOpened = "O último perfil usado não foi aberto de novo: %1";

} // namespace brenvola::SeriesText

// The eject after a good verification.
namespace brenvola::SeriesText {

const char* const EjectAfterVerification = "&Ejetar o cartão depois de conferido";
const char* const Ejected = "ejetado: pode retirar o cartão";
// %1 takes a reason such as those below, which therefore begin in lower case and have no full
// stop.
const char* const NotEjected = "não ejetado: %1";
const char* const EjectBusy = "em uso por outro programa";
const char* const EjectRefused = "recusado pelo sistema";
const char* const EjectNoAnswer = "o sistema não respondeu";
const char* const EjectUnavailable = "o sistema não oferece a ejeção";
const char* const EjectOtherCard = "há outro cartão no lugar";

} // namespace brenvola::SeriesText
