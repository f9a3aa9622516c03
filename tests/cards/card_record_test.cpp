// The record of the writes: one JSON line per write, appended durably,
// never a secret's value, and a failure told as data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "cards/card_record.h"
#include "image_bytes.h"
#include "profile/profile_check.h"
#include "work_folder.h"

#ifndef _WIN32
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "child_limits_posix.h"
#endif

namespace fs = std::filesystem;
using namespace brenvola;

namespace {

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string Whole(const std::string& path) {
    std::ifstream file(fs::u8path(path), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A write that put the customer's server and PIN over another PIN.
ImageWriteResult WrittenOverAnotherPin() {
    ImageWriteResult result;
    result.outcome = ImageWriteOutcome::Written;
    result.size = 2048;
    result.before = ErasedImage();
    PutText(result.before, Address::Pin, "9999");
    PutText(result.before, Address::Apn, "zap.vivo.com.br");
    result.after = ErasedImage();
    PutText(result.after, Address::Serv0, "gprs.cliente.example");
    PutText(result.after, Address::Pin, "4321");
    PutText(result.after, Address::Apn, "zap.vivo.com.br");
    return result;
}

RecordEntry CardEntry(const ImageWriteResult& result) {
    RecordEntry entry = RecordOfWrite(result);
    entry.label = "CARTÃO 7";
    entry.serial = "1A2B-3C4D";
    entry.imagePath = "/media/ana/CARTÃO 7/BRENVOLA.E2P";
    entry.profileName = "cliente.json";
    entry.profileSha256 = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";
    return entry;
}

} // namespace

TEST(CardRecord, ALineParsedBackHoldsTheWriteAndNoSecret) {
    WorkFolder work;
    const std::string path = work.path() + "/gravacoes.jsonl";
    ASSERT_FALSE(AppendRecord(path, CardEntry(WrittenOverAnotherPin())).Failed());

    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("4321"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("9999"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("gprs.cliente.example"), std::string::npos) << "names, not values";
    const nlohmann::json line = nlohmann::json::parse(lines[0]);
    EXPECT_TRUE(std::regex_match(line.at("time").get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
    EXPECT_EQ(line.at("label"), "CARTÃO 7");
    EXPECT_EQ(line.at("serial"), "1A2B-3C4D");
    EXPECT_EQ(line.at("image"), "/media/ana/CARTÃO 7/BRENVOLA.E2P");
    EXPECT_EQ(line.at("profile"), "cliente.json");
    EXPECT_EQ(line.at("profileSha256"),
              "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");
    EXPECT_EQ(line.at("result"), "written");
    EXPECT_FALSE(line.contains("error"));
    EXPECT_EQ(line.at("settings"), nlohmann::json::array({"Serv0", "Pin"}));
    // The version of the program that wrote it, as its --version says it.
    EXPECT_TRUE(
        std::regex_match(line.at("version").get<std::string>(), std::regex(R"(\d+\.\d+\.\d+)")))
        << line.dump();
}

TEST(CardRecord, ARealWriteOverAnotherCustomersCardNamesTheSecretsItChangedButNotTheirValues) {
    WorkFolder work;
    ImageBytes another = ErasedImage();
    PutText(another, Address::Serv0, "m2m.outro.example");
    PutText(another, Address::Pin, "9999");
    PutText(another, Address::Senha, "antiga77");
    WriteImageFile(another);
    const CheckedProfile profile = CheckProfileText(
        R"({"Serv0": "gprs.cliente.example", "Port0": "9000", "Pin": "4321", "Senha": "segredo1", "Apn": "zap.vivo.com.br"})");
    ASSERT_TRUE(profile.ok);
    ImageWriteOptions options;
    options.verify = true;
    const ImageWriteResult result =
        WriteImageChanges(work.path() + "/BRENVOLA.E2P", profile.changes, options);
    ASSERT_EQ(result.outcome, ImageWriteOutcome::Written);

    const std::string path = work.path() + "/gravacoes.jsonl";
    ASSERT_FALSE(AppendRecord(path, CardEntry(result)).Failed());
    const std::string line = Whole(path);
    for (const char* secret : {"4321", "9999", "segredo1", "antiga77"}) {
        EXPECT_EQ(line.find(secret), std::string::npos) << secret << " in " << line;
    }
    const nlohmann::json parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed.at("result"), "written");
    EXPECT_EQ(parsed.at("settings"),
              nlohmann::json::array({"Serv0", "Port0", "Pin", "Senha", "Apn"}));
}

TEST(CardRecord, FailedWritesAreRecordedWithTheirWords) {
    const struct {
        ImageWriteOutcome outcome;
        ImageErrorKind error;
        const char* result;
        const char* word;
    } cases[] = {
        {ImageWriteOutcome::NotWritten, ImageErrorKind::NoSpace, "not-written", "no-space"},
        {ImageWriteOutcome::PartlyWritten, ImageErrorKind::InputOutput, "partly-written",
         "input-output"},
        {ImageWriteOutcome::NotTaken, ImageErrorKind::InUse, "not-taken", "in-use"},
        {ImageWriteOutcome::NotWritten, ImageErrorKind::ReadOnly, "not-written", "read-only"},
        {ImageWriteOutcome::NotAnImage, ImageErrorKind::None, "not-an-image", nullptr},
    };
    for (const auto& given : cases) {
        ImageWriteResult result;
        result.outcome = given.outcome;
        result.error = ImageError{given.error, 0};
        const nlohmann::json line = nlohmann::json::parse(RecordLine(CardEntry(result)));
        EXPECT_EQ(line.at("result"), given.result);
        if (given.word != nullptr) {
            EXPECT_EQ(line.at("error"), given.word);
        } else {
            EXPECT_FALSE(line.contains("error"));
        }
        EXPECT_EQ(line.at("settings"), nlohmann::json::array());
    }
    ImageWriteResult verify = WrittenOverAnotherPin();
    verify.outcome = ImageWriteOutcome::VerifyFailed;
    verify.firstDifference = 204;
    const nlohmann::json line = nlohmann::json::parse(RecordLine(CardEntry(verify)));
    EXPECT_EQ(line.at("result"), "verify-failed");
    EXPECT_EQ(line.at("firstDifference"), 204);
}

TEST(CardRecord, AnEmptyCardsWriteNamesWhatItSet) {
    ImageWriteResult result = WrittenOverAnotherPin();
    result.size = 0;
    result.wasNew = true;
    result.before.assign(2048, 0x00); // the core's picture of a file with no bytes
    const RecordEntry entry = RecordOfWrite(result);
    EXPECT_EQ(entry.settings, (std::vector<std::string>{"Serv0", "Pin", "Apn"}));
}

TEST(CardRecord, LinesAreAppendedAndTheFolderMade) {
    WorkFolder work;
    const std::string path = work.path() + "/Brenvola/gravacoes.jsonl";
    ASSERT_FALSE(AppendRecord(path, CardEntry(WrittenOverAnotherPin())).Failed());
    RecordEntry second = CardEntry(ImageWriteResult{});
    second.label = "";
    ASSERT_FALSE(AppendRecord(path, second).Failed());
    const std::vector<std::string> lines = Lines(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("result"), "written");
    EXPECT_FALSE(nlohmann::json::parse(lines[1]).contains("label"));
    EXPECT_EQ(Whole(path).back(), '\n');
}

TEST(CardRecord, ARecordThatCannotBeWrittenIsAFailure) {
    WorkFolder work;
    WriteFileBytes("plain", ImageBytes{'x'});
    fs::create_directory("folder");
    const struct {
        const char* name;
        ImageErrorKind kind;
    } cases[] = {
        {"folder", ImageErrorKind::Folder},
        {"missing/deeper/gravacoes.jsonl", ImageErrorKind::Missing},
        {"plain/gravacoes.jsonl", ImageErrorKind::None}, // any failure: the system's word for it
    };
    for (const auto& given : cases) {
        const ImageError error =
            AppendRecord(work.path() + "/" + given.name, CardEntry(ImageWriteResult{}));
        EXPECT_TRUE(error.Failed()) << given.name;
        if (given.kind != ImageErrorKind::None) {
            EXPECT_EQ(error.kind, given.kind) << given.name;
        }
    }
    EXPECT_EQ(Whole("plain"), "x");
}

#ifndef _WIN32
TEST(CardRecord, AFifoAsTheRecordIsRefusedWithoutWaiting) {
    WorkFolder work;
    ASSERT_EQ(::mkfifo("gravacoes.jsonl", 0600), 0);
    // No reader: a blocking open would wait for one for ever.
    EXPECT_TRUE(
        AppendRecord(work.path() + "/gravacoes.jsonl", CardEntry(ImageWriteResult{})).Failed());
}

TEST(CardRecord, ALineThatDoesNotFitIsCutOffAgain) {
    WorkFolder work;
    const std::string path = work.path() + "/gravacoes.jsonl";
    ASSERT_FALSE(AppendRecord(path, CardEntry(WrittenOverAnotherPin())).Failed());
    const std::string before = Whole(path);
    const pid_t child = ::fork();
    if (child == 0) {
        // As on a full card: the file may grow by a few bytes only.
        const bool limited = LimitFileSize(before.size() + 10).empty();
        std::signal(SIGXFSZ, SIG_IGN); // as the programs do at start-up
        const ImageError error = AppendRecord(path, CardEntry(WrittenOverAnotherPin()));
        ::_exit(!limited ? 3 : error.kind == ImageErrorKind::TooLarge ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the append was not refused as too large";
    EXPECT_EQ(Whole(path), before) << "whole lines only";
}
#endif
