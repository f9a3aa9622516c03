#include "series/series_texts.h"

namespace brenvola::SeriesText {

const char* const WindowTitle = "Brenvola: gravação em série";
const char* const BoxTitle = "Brenvola";

const char* const ProfileGroup = "Perfil";
const char* const NoProfile = "Nenhum perfil aberto: abra um perfil para gravar os cartões.";
const char* const OpenProfile = "&Abrir perfil…";
const char* const CreateProfile = "&Criar perfil a partir de um cartão…";
const char* const IncludeSecrets = "incluir &PIN e senha";
const char* const SettingColumn = "Configuração";
const char* const ValueColumn = "Valor";
const char* const Hidden = "(oculto)";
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
const char* const AddFolder = "A&dicionar pasta…";
const char* const ChooseFolder = "Adicionar a pasta de um cartão";
const char* const Write = "&Gravar";
const char* const WriteAll = "Gravar em &todos";
const char* const WriteInserted = "Gravar a&utomaticamente os cartões inseridos";
const char* const NoLabel = "(sem rótulo)";

const char* const ConfirmTitle = "Gravar por cima de outros valores?";
const char* const ConfirmText = "O cartão %1 tem outros valores. Gravar o perfil por cima?";
const char* const CardValueColumn = "No cartão";
const char* const ProfileValueColumn = "No perfil";
const char* const SecretChanged = "alterado";
const char* const ConfirmWrite = "Gravar";
const char* const Cancel = "Cancelar";

const char* const Waiting = "aguardando confirmação: clique em Gravar";
const char* const NotReadable = "não gravado: o cartão ainda não foi lido";
const char* const Writing = "gravando…";
const char* const Reading = "lendo…";
const char* const ClosingAfterWrites =
    "Há cartões sendo gravados: a janela fecha quando as gravações terminarem.";

const char* const RecordGroup = "Registro";
const char* const ChangeRecord = "A&lterar…";
const char* const OpenRecord = "Abrir &registro";
const char* const ChooseRecord = "Arquivo do registro";
const std::vector<FileFilter> RecordFilters = {{"Registro", "*.jsonl"}, {"Todos os arquivos", "*"}};
const char* const RecordFailed = "O registro não foi gravado (%1): o cartão está gravado.";
const char* const RecordMissing = "Ainda não há registro: %1";

const char* const CloseNote = "&Fechar";
const char* const WriteOverButton = "&Gravar por cima";
const char* const CancelButton = "&Cancelar";
const char* const WaitButton = "&Aguardar as gravações";
const char* const RecordNotShown =
    "Nenhum programa abriu o registro, nem a sua pasta. O registro está em: %1";

} // namespace brenvola::SeriesText
