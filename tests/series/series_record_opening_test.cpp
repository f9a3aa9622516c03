// "Abrir registro" where the desktop opens no .jsonl (offscreen, no desktop
// at all): the record's folder goes to xdg-open as one argument, never
// through a shell; where even that fails, or there is no xdg-open, a box
// says where the record is.
#include <filesystem>
#include <fstream>

#include "series_fixture.h"

using namespace brenvola;

namespace {

class SeriesRecordOpening : public SeriesTest {
protected:
    void SetUp() override {
        SeriesTest::SetUp();
        path_ = qgetenv("PATH");
        bin_ = folder_->path() + "/bin";
        log_ = folder_->path() + "/xdg-open.log";
        std::filesystem::create_directories(bin_);
        // A folder whose name a shell would take apart.
        recordFolder_ = folder_->path() + "/registro da 'loja' $(touch x) ;";
        std::filesystem::create_directories(std::filesystem::u8path(recordFolder_));
        std::ofstream(std::filesystem::u8path(recordFolder_ + "/gravacoes.jsonl"))
            << "{\"result\": \"written\"}\n";
        qputenv("PATH", QByteArray::fromStdString(bin_));
    }
    void TearDown() override {
        qputenv("PATH", path_);
        SeriesTest::TearDown();
    }

    // An xdg-open that writes down its arguments, one a line after their
    // count, and ends with status.
    void FakeXdgOpen(int status) {
        const std::string script = bin_ + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << log_ << "'\nexit "
                              << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }

    void OpenRecord() {
        SeriesOptions options = FolderOptions();
        options.recordPath = QString::fromStdString(recordFolder_ + "/gravacoes.jsonl");
        Open(options);
        Click(window().openRecordButton);
    }

    std::string Logged() const {
        std::ifstream in(log_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    QString NotShown() const {
        return "Nenhum programa abriu o registro, nem a sua pasta. O registro está em: " +
               QString::fromStdString(recordFolder_ + "/gravacoes.jsonl");
    }

    QByteArray path_;
    std::string bin_;
    std::string log_;
    std::string recordFolder_;
};

} // namespace

TEST_F(SeriesRecordOpening, TheRecordsFolderIsShownWhenNothingOpensTheRecord) {
    FakeXdgOpen(0);
    OpenRecord();
    ASSERT_TRUE(WaitUntil([&] { return !Logged().empty(); })) << "xdg-open was not run";
    EXPECT_EQ(Logged(), "1\n" + recordFolder_ + "\n");
    // Shown: nothing to say. The box would follow the status at once.
    EXPECT_FALSE(WaitUntil([&] { return !boxes_->seen().empty(); }, 500));
    EXPECT_FALSE(std::filesystem::exists(folder_->path() + "/x")) << "a shell ran the path";
}

TEST_F(SeriesRecordOpening, WhereEvenTheFolderIsNotShownTheBoxSaysWhereTheRecordIs) {
    for (bool fileManager : {true, false}) {
        SCOPED_TRACE(fileManager ? "xdg-open fails" : "no xdg-open");
        if (fileManager) {
            FakeXdgOpen(4);
        } else {
            std::filesystem::remove(bin_ + "/xdg-open");
        }
        boxes_->clear();
        OpenRecord();
        ASSERT_TRUE(boxes_->waitForBoxes(1));
        EXPECT_EQ(boxes_->texts(), QStringList{NotShown()});
        EXPECT_EQ(boxes_->seen()[0].buttons, QStringList{"&Fechar"});
    }
}
