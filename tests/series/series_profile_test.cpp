// The profile: opened through "Abrir perfil…" and listed with the window's
// captions, a secret hidden; refused with the reason in Portuguese, leaving
// nothing to write; made from a card.
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utility>

#include "cli_run.h"
#include "image_bytes.h"
#include "profile_json.h"
#include "series_fixture.h"
#include "window_texts.h"

using namespace brenvola;

namespace {

// Every row of the profile's list, "caption = value".
QStringList Listed(const SeriesWindow& window) {
    QStringList rows;
    const QAbstractItemModel* model = window.profileSettings->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        rows << model->index(row, 0).data().toString() + " = " +
                    model->index(row, 1).data().toString();
    }
    return rows;
}

const char* const GoodProfile = R"json({
  "Serv0": "gprs.cliente.com.br",
  "Port0": "9000",
  "Pin": "4321",
  "Senha": "s3gredo",
  "User": "vivo",
  "Ilive": 15,
  "Pgm": "Retenção",
  "Mode": true,
  "Apn": "zap.vivo.com.br"
})json";

class SeriesProfile : public SeriesTest {};

// The card "modelo" as a profile made from it holds it, in show --json's
// form; every text not named here is empty.
const std::pair<const char*, const char*> ModelCardValues[] = {
    {"Serv0", "\"srv.outro.com\""},
    {"Port0", "\"7001\""},
    {"Dns", "\"8.8.4.4\""},
    {"Pin", "\"9876\""},
    {"Senha", "\"chave\""},
    {"Ilive", "10"},
    {"TempoPgm", "1"},
    {"Pgm", "\"Pulso\""},
    {"E1", "\"Evento ao fechar\""},
    {"E2", "\"Evento ao fechar\""},
    {"Band", "\"PGSM\""},
    {"Mode", "false"},
};

// The profile, every setting of the device's memory map in address order,
// the secrets only when asked.
std::string ProfileOfModelCard(bool secrets) {
    return ProfileJsonOf(ModelCardValues, "tests/series/series_profile_test.cpp, ModelCardValues",
                         secrets);
}

} // namespace

TEST_F(SeriesProfile, OpenedProfileIsListedWithTheWindowsCaptionsInItsOrderAndSecretsHidden) {
    Open();
    EXPECT_FALSE(window().writeAllButton->isEnabled());
    EXPECT_FALSE(window().writeInsertedCheck->isEnabled());
    const std::string path = WriteProfile("cliente.json", GoodProfile);
    ChooseProfile(path);

    ASSERT_TRUE(window().HasProfile());
    EXPECT_EQ(window().profileName->text(), QString::fromStdString(path));
    EXPECT_FALSE(window().profileProblem->isVisible());
    // The window's order, top to bottom, whatever the file's.
    EXPECT_EQ(Listed(window()), (QStringList{
                                    "Servidor 1 = gprs.cliente.com.br",
                                    "Porta 1 = 9000",
                                    "Tempo de envio do status de vida em minutos = 15",
                                    "Pin = (oculto)",
                                    "Apn = zap.vivo.com.br",
                                    "Usuário = vivo",
                                    "Senha = (oculto)",
                                    "Modo direto = sim",
                                    "Modo = Retenção",
                                }));
    const QString everything = Listed(window()).join('\n');
    EXPECT_FALSE(everything.contains("4321"));
    EXPECT_FALSE(everything.contains("s3gredo"));
}

TEST_F(SeriesProfile, AnEmptySecretIsListedAsEmptyAndASetOneAsHidden) {
    Open();
    ChooseProfile(WriteProfile(
        "vazios.json",
        R"({"Serv0": "gprs.cliente.com.br", "Port0": "9000", "Pin": "", "Senha": "x"})"));
    ASSERT_TRUE(window().HasProfile());
    const QStringList listed = Listed(window());
    EXPECT_TRUE(listed.contains("Pin = (vazio)")) << listed.join(", ").toStdString();
    EXPECT_TRUE(listed.contains("Senha = (oculto)")) << listed.join(", ").toStdString();
}

namespace {

struct BadProfile {
    const char* name;
    std::string text;  // the file's bytes; unused for a folder or a device
    const char* path;  // a path to open instead of a file, or null
    const char* shown; // the refusal after "NAME: "
};

std::string Oversized() {
    std::string text = "{\"Serv0\": \"x\"";
    text += std::string(1024 * 1024, ' ');
    return text + "}";
}

// Each case a profile that brenvola-image set refuses too; the window says
// why in Portuguese, with the place where there is one.
const BadProfile BadProfiles[] = {
    {"unknown_key", "{\n  \"Serv0\": \"a\",\n  \"Servidor\": \"b\"\n}", nullptr,
     "linha 3: configuração desconhecida \"Servidor\""},
    {"bad_value", "{\n  \"Serv0\": \"a\",\n  \"Ilive\": 150\n}", nullptr,
     "linha 3: Tempo de envio do status de vida em minutos (Ilive): deve ser um número de 1 a 99"},
    {"bad_list_item", "{\"Serv0\": \"a\", \"Pgm\": \"Piscar\"}", nullptr,
     "linha 1: Modo (Pgm): deve ser um destes: \"Pulso\", \"Retenção\""},
    {"text_too_long", "{\"Pin\": \"123456\"}", nullptr, "linha 1: Pin (Pin): mais de 4 caracteres"},
    {"not_json", "{\n  \"Serv0\": \"a\"\n  \"Port0\": \"1\"\n}", nullptr,
     "linha 3, coluna 9: não é JSON: texto entre aspas inesperado (falta uma vírgula ou "
     "dois-pontos?)"},
    {"control_character", "{\"Serv0\": \"srv\\u001b.com\"}", nullptr,
     "linha 1: Servidor 1 (Serv0): caractere de controle U+001B na posição 4"},
    // A password the device cannot keep: where, never what.
    {"secret_out_of_code_page", "{\"Senha\": \"ab\u4e2d\"}", nullptr,
     "linha 1: Senha (Senha): um caractere que o aparelho não guarda, na posição 3"},
    {"over_1_MiB", Oversized(), nullptr, "maior que 1 MiB, o que nenhum perfil é"},
    {"a_folder", "", "pasta", "não é um arquivo (é uma pasta ou um dispositivo)"},
    {"a_device", "", "/dev/null", "não é um arquivo (é uma pasta ou um dispositivo)"},
};

class SeriesBadProfile : public SeriesTest, public testing::WithParamInterface<BadProfile> {};

} // namespace

TEST_P(SeriesBadProfile, IsRefusedWithItsReasonAndLeavesNothingToWrite) {
    const BadProfile& bad = GetParam();
    Open();
    const ImageBytes erased = ErasedImage();
    const std::string card = MakeCard("cartao", erased);
    AddCard(card);
    // A good profile first: the bad one must not leave it writable.
    ChooseProfile(WriteProfile("bom.json", GoodProfile));
    ASSERT_TRUE(window().HasProfile());

    std::string path;
    if (bad.path == nullptr) {
        path = WriteProfile(std::string(bad.name) + ".json", bad.text);
    } else if (bad.path[0] == '/') {
        path = bad.path;
    } else {
        path = MakeCard(bad.path);
    }
    window().OpenProfile(QString::fromStdString(path));

    EXPECT_FALSE(window().HasProfile());
    EXPECT_TRUE(window().profileProblem->isVisible());
    EXPECT_EQ(window().profileProblem->text(),
              QString::fromStdString(std::filesystem::u8path(path).filename().u8string()) + ": " +
                  QString::fromUtf8(bad.shown));
    EXPECT_EQ(window().profileSettings->model()->rowCount(), 0);
    EXPECT_FALSE(window().writeAllButton->isEnabled());
    EXPECT_FALSE(window().writeButton->isEnabled());
    EXPECT_FALSE(window().writeInsertedCheck->isEnabled());
    // Nothing written, nothing recorded.
    EXPECT_EQ(ReadFileBytes(ImageIn(card)), erased);
    EXPECT_FALSE(std::filesystem::exists(RecordPath()));
}

INSTANTIATE_TEST_SUITE_P(Each, SeriesBadProfile, testing::ValuesIn(BadProfiles),
                         [](const testing::TestParamInfo<BadProfile>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(SeriesProfile,
       ProfileMadeFromACardCarriesThePinAndPasswordOnlyWhenAskedAndThenForItsOwnerOnly) {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "srv.outro.com");
    PutText(image, Address::Port0, "7001");
    PutText(image, Address::Pin, "9876");
    PutText(image, Address::Senha, "chave");
    PutText(image, Address::Dns, "8.8.4.4");
    const std::string card = MakeCard("modelo", image);
    Open();

    for (const bool secrets : {false, true}) {
        SCOPED_TRACE(secrets ? "with secrets" : "without");
        window().includeSecretsCheck->setChecked(secrets);
        const std::string target =
            folder_->path() + (secrets ? "/com-senha.json" : "/sem-senha.json");
        boxes_->clear();
        FileDialogAnswer answers(
            {QString::fromStdString(ImageIn(card)), QString::fromStdString(target)});
        Click(window().createProfileButton);
        // The card is read off the window's thread; the save dialog follows.
        ASSERT_TRUE(WaitUntil([&] { return answers.answered() && !boxes_->seen().empty(); }));
        EXPECT_EQ(answers.titles(),
                  (QStringList{"Ler o BRENVOLA.E2P de um cartão", "Salvar o perfil"}));
        EXPECT_EQ(boxes_->texts(),
                  QStringList{"Perfil salvo em " + QString::fromStdString(target) + "."});

        std::ifstream in(target, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        // The form show --json prints: address order, ports as texts, the
        // two numbers as numbers, lists by caption, Mode as a boolean.
        EXPECT_EQ(text, ProfileOfModelCard(secrets))
            << "every setting of tests/support/device_memory.json, in address order";
        // The same as brenvola-image prints of the card, byte for byte.
        std::vector<std::string> show = {"show", "--json"};
        if (secrets) {
            show.push_back("--secrets");
        }
        show.push_back(ImageIn(card));
        const CliResult shown = RunCli(show);
        EXPECT_EQ(shown.status, 0) << shown.err;
        EXPECT_EQ(text, shown.out);
        struct stat status {};
        ASSERT_EQ(::stat(target.c_str(), &status), 0);
        if (secrets) {
            EXPECT_EQ(status.st_mode & 0777, 0600u) << "a profile with secrets for its owner only";
        }
        // The profile made is the one open now.
        EXPECT_TRUE(window().HasProfile());
        EXPECT_EQ(window().profileName->text(), QString::fromStdString(target));
    }
}
