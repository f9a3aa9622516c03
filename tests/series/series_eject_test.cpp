// The eject after a good check, through the window: only after the card was
// written and read back the same, only when asked for, and the row says what
// the system did. UDisks2 is a stand-in on a bus of the test's own.
#include <QCheckBox>
#include <string>
#include <vector>

#include "image_bytes.h"
#include "series_fixture.h"
#include "udisks2_stand_in.h"

using namespace brenvola;

namespace {

const char* const Serial = "1A2B-3C4D";

struct EjectRow {
    const char* name;
    bool asked;          // "Ejetar o cartão depois de conferido" ticked
    const char* unmount; // what the stand-in's Unmount does
    const char* result;  // the row's result
    const char* details; // in the row's details, when not empty
    bool unmountCalled;
};

const EjectRow EjectRows[] = {
    {"ejected", true, "unmounts", "ejetado: pode retirar o cartão", "", true},
    {"busy", true, "busy", "gravado e conferido: pode retirar o cartão",
     "não ejetado: em uso por outro programa", true},
    {"not_asked", false, "unmounts", "gravado e conferido: pode retirar o cartão", "", false},
    {"check_failed", true, "unmounts", "conferência falhou: byte 5", "", false},
};

class SeriesEject : public SeriesTest, public testing::WithParamInterface<EjectRow> {};

} // namespace

TEST_P(SeriesEject, AfterAGoodCheckTheCardIsEjectedOnlyWhenAskedAndItsRowSaysSo) {
    const EjectRow& row = GetParam();
    const std::string card = MakeCard("CARTAO", ErasedImage());
    StandInUdisks2 udisks({{"sdb1", "reader", Serial, card, row.unmount}});
    SeriesOptions options = FolderOptions();
    // The card as the system lists a removable volume mounted there.
    options.cards.systemCards = true;
    options.cards.listPlaces = [card] {
        return std::vector<CardPlace>{CardPlace{card, "CARTAO", Serial, false}};
    };
    if (std::string(row.name) == "check_failed") {
        // The card reads back otherwise: it is not ejected.
        options.writeImage = [](const std::string& path, const std::vector<SettingChange>& changes,
                                const ImageWriteOptions& writeOptions) {
            ImageWriteResult result = WriteImageChanges(path, changes, writeOptions);
            result.outcome = ImageWriteOutcome::VerifyFailed;
            result.firstDifference = 5;
            return result;
        };
    }
    Open(options);
    ChooseProfile(WriteProfile("perfil.json", R"({"Serv0": "a.cliente.com.br", "Port0": "9000"})"));
    window().ejectAfterCheck->setChecked(row.asked);
    ASSERT_TRUE(WaitForState(card, "apagada"));
    Click(window().writeAllButton);
    EXPECT_TRUE(WaitForResult(card, QString::fromUtf8(row.result)))
        << Cell(card, SeriesWindow::ResultColumn).toStdString();
    if (*row.details != '\0') {
        EXPECT_TRUE(
            Cell(card, SeriesWindow::DetailsColumn).contains(QString::fromUtf8(row.details)))
            << Cell(card, SeriesWindow::DetailsColumn).toStdString();
    }
    const std::vector<std::string> calls = udisks.Calls();
    const bool unmounted = !calls.empty() && calls.front().find("Unmount") != std::string::npos;
    EXPECT_EQ(unmounted, row.unmountCalled) << calls.size() << " calls";
    EXPECT_NE(ReadFileBytes(ImageIn(card)), ErasedImage()) << "the card was not written";
    EXPECT_EQ(window().ejectAfterCheck->isChecked(), row.asked);
}

INSTANTIATE_TEST_SUITE_P(Each, SeriesEject, testing::ValuesIn(EjectRows),
                         [](const testing::TestParamInfo<EjectRow>& info) {
                             return std::string(info.param.name);
                         });
