// A polite kill, Ctrl-C or a closed terminal during a write: the card in hand
// is finished and recorded, nothing half made is left, and only then does the
// window end.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>

#include "image_bytes.h"
#include "series/series_start.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

struct EndSignal {
    // Becomes the test's name suffix, so it must be unique here and hold only characters
    // GoogleTest accepts: letters, digits and underscores.
    const char* name;
    int signal;
};

const EndSignal EndSignals[] = {
    {"SIGTERM", SIGTERM},
    {"SIGINT", SIGINT},
    {"SIGHUP", SIGHUP},
};

class SeriesEnd : public SeriesTest, public testing::WithParamInterface<EndSignal> {};

} // namespace

TEST_P(SeriesEnd, ASignalDuringAWriteFinishesTheCardAndItsRecordLineThenCloses) {
    SeriesOptions options = FolderOptions();
    options.recordPath = QString::fromStdString(RecordPath());
    // A slow card: the signal comes while its write is in hand.
    options.writeImage = [](const std::string& path, const std::vector<SettingChange>& changes,
                            const ImageWriteOptions& writeOptions) {
        // The wait comes before the write, so the signal raised right after the click should land
        // before the image is made.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return WriteImageChanges(path, changes, writeOptions);
    };
    const std::string profile =
        WriteProfile("perfil.json", R"({"Serv0": "gprs.cliente.com.br", "Port0": "9000"})");
    SeriesStart start =
        StartSeries(QStringList{"brenvola-series", QString::fromStdString(profile)}, options);
    // The fixture takes the window over from start; the wait below can then tell by window_ that
    // it is gone.
    window_ = start.window.release();
    ASSERT_TRUE(window().HasProfile());
    const std::string card = MakeCard("novo"); // no image yet: a new file is made
    AddCard(card);
    ASSERT_TRUE(WaitForState(card, "sem imagem"));
    Click(window().writeAllButton);
    // Without a write in hand the signal would only show an idle window closing.
    ASSERT_EQ(window().WritesRunning(), 1);

    // Raised in the test's own process: with no handler in place, the default action would end the
    // whole test run.
    std::raise(GetParam().signal);
    // Gone or merely hidden both count as ended; window_ is tested first so that window() is not
    // used once it is null.
    EXPECT_TRUE(WaitUntil([&] { return !window_ || !window().isVisible(); }, 10000))
        << "the window did not end after its write";
    EXPECT_TRUE(boxes_->seen().empty()) << "nobody is there to answer a box";

    const ImageBytes written = ReadFileBytes(ImageIn(card));
    // Stops here on a short file, since the next check reads bytes by address.
    ASSERT_EQ(written.size(), 2048u) << "the card in hand was not finished";
    // 19 is the length of "gprs.cliente.com.br"; what follows the text is not compared.
    EXPECT_EQ(std::string(written.begin() + Address::Serv0, written.begin() + Address::Serv0 + 19),
              "gprs.cliente.com.br");
    std::ifstream record(RecordPath());
    std::string line;
    ASSERT_TRUE(std::getline(record, line)) << "no record line for the card in hand";
    EXPECT_NE(line.find("\"result\":\"written\""), std::string::npos) << line;
    // An empty folder would pass this loop, but the size check above has already ruled that out.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(card))) {
        EXPECT_EQ(entry.path().filename().u8string(), "BRENVOLA.E2P")
            << "left behind: " << entry.path().u8string();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SeriesEnd, testing::ValuesIn(EndSignals),
                         [](const testing::TestParamInfo<EndSignal>& info) {
                             return std::string(info.param.name);
                         });
