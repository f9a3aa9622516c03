// One image written with a profile under the hold, as set and the series
// window write it: the same bytes as the window's save, the file rules, and
// the read-back.

#include "profile/image_write.h"

#include "image/image_format.h"

#include <gtest/gtest.h>

#include "device_memory_map.h"
#include "image/image_hold.h"
#include "image/image_read_back.h"
#include "image_bytes.h"
#include "image_file_bytes.h"
#include "profile_fixture.h"
#include "work_folder.h"

using namespace brenvola;

namespace {

// The defaults are the strict ones: a missing file is not created and a file of another size is
// not taken. With waitMs at 0 a card in use is reported at once instead of slowing the tests.
ImageWriteOptions Options(bool create = false, bool anySize = false) {
    ImageWriteOptions options;
    options.create = create;
    options.anySize = anySize;
    options.waitMs = 0;
    options.verify = true;
    return options;
}

// Another customer's card, with bytes beyond its settings and a keep-alive
// out of range.
ImageBytes OtherCustomersCard() {
    // The settings go through ImageOf, but the last two changes are made on the finished bytes,
    // because they stand for contents that a save would not leave: a used free byte and a
    // keep-alive of 500.
    SavedSettings other;
    other.serv[0] = "other.example";
    other.port[0] = "7000";
    other.apn = "zap";
    other.dns = "9.9.9.9";
    ImageBytes card = ImageOf(other);
    card[LastFreeRange.first] = 0x00;
    PutWord(card, Address::Ilive, 500);
    return card;
}

// What the window saves when the customer's values are typed over that
// card: the settings the profile does not give stay, the keep-alive out of
// range takes its default, the free bytes are erased.
ImageBytes OtherCardRewritten() {
    // Server, port and password come from CustomerProfile, Apn and Dns from OtherCustomersCard.
    // The keep-alive is left unset here, so ImageOf writes its default in place of the card's 500.
    SavedSettings saved;
    saved.serv[0] = "srv.example";
    saved.port[0] = "5000";
    saved.senha = "s3nha";
    saved.apn = "zap";
    saved.dns = "9.9.9.9";
    return ImageOf(saved);
}

// One starting state of card.e2p and what the write makes of it. The start bytes count only when
// exists is true, and expected is compared only when the outcome is Written.
struct StartCase {
    const char* what;
    bool exists;
    ImageBytes start;
    bool create;
    bool anySize;
    ImageWriteOutcome outcome;
    // Most rows end in the same image, so only the row whose card keeps settings of its own has to
    // give another.
    ImageBytes expected = CustomerImage(); // Written
};

TEST(ImageWrite, WritesTheBytesTheWindowSavesOrLeavesTheFileAlone) {
    // The rows pair up to show what each option decides. A missing file needs create, yet a file
    // of 0 bytes does not, as it is already there. The 1120 bytes are refused until anySize is
    // set, and then come out as a whole image.
    const StartCase cases[] = {
        {"missing", false, {}, true, false, ImageWriteOutcome::Written},
        {"missing without create", false, {}, false, false, ImageWriteOutcome::NotTaken},
        {"0 bytes", true, {}, false, false, ImageWriteOutcome::Written},
        {"erased", true, ErasedImage(), false, false, ImageWriteOutcome::Written},
        {"another customer's", true, OtherCustomersCard(), false, false, ImageWriteOutcome::Written,
         OtherCardRewritten()},
        {"1120 bytes", true, ImageBytes(1120, 0xFF), false, false, ImageWriteOutcome::NotAnImage},
        {"1120 bytes of any size", true, ImageBytes(1120, 0xFF), false, true,
         ImageWriteOutcome::Written},
        {"5000 bytes", true, ImageBytes(5000, 0x11), false, false, ImageWriteOutcome::NotAnImage},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each row: the first row leaves a card.e2p behind, and the second needs
        // it to be missing.
        const WorkFolder folder;
        if (c.exists) {
            WriteFileBytes("card.e2p", c.start);
        }
        const ImageWriteResult result =
            WriteImageChanges("card.e2p", CustomerProfile(), Options(c.create, c.anySize));
        EXPECT_EQ(result.outcome, c.outcome);
        if (c.outcome == ImageWriteOutcome::Written) {
            const ImageBytes written = ReadFileBytes("card.e2p");
            EXPECT_EQ(written, c.expected) << FirstDifference(c.expected, written);
            // The result carries the whole image as well, so a caller can show the new card
            // without reading the file again.
            EXPECT_EQ(ImageBytes(result.after.begin(), result.after.end()), c.expected);
            // New means that no file was there: the 0-byte card is filled for the first time but
            // is not counted as new.
            EXPECT_EQ(result.wasNew, !c.exists);
        } else if (c.exists) {
            EXPECT_EQ(ReadFileBytes("card.e2p"), c.start);
        } else {
            // Reached only by the row without a file and without create, hence the fixed error
            // kind; the refused write must not leave an empty file behind.
            EXPECT_FALSE(FileExists("card.e2p"));
            EXPECT_EQ(result.error.kind, ImageErrorKind::Missing);
        }
    }
}

TEST(ImageWrite, TellsTheSizeOfWhatIsNotAnImage) {
    const WorkFolder folder;
    WriteFileBytes("card.e2p", ImageBytes(5000, 0x11));
    const ImageWriteResult result = WriteImageChanges("card.e2p", CustomerProfile(), Options());
    EXPECT_EQ(result.outcome, ImageWriteOutcome::NotAnImage);
    // The size told is the file's own, 5000, and not the size an image should have.
    EXPECT_EQ(result.size, 5000u);
}

TEST(ImageWrite, ReportsWhatTheRewriteChangedBesidesTheProfile) {
    const WorkFolder folder;
    WriteFileBytes("card.e2p", OtherCustomersCard());
    const ImageWriteResult result = WriteImageChanges("card.e2p", CustomerProfile(), Options());
    ASSERT_EQ(result.outcome, ImageWriteOutcome::Written);
    std::vector<RewriteDropKind> drops;
    std::vector<SettingId> settings;
    for (const RewriteNote& note : result.report.besidesAsked) {
        // The loop reads note.drop, which is the part that goes with a Dropped note, so another
        // kind stops the test here.
        ASSERT_EQ(note.kind, RewriteNoteKind::Dropped);
        drops.push_back(note.drop.kind);
        settings.push_back(note.drop.id);
    }
    // The Apn and Dns the profile does not give are kept: only the keep-alive
    // out of range is replaced, and the free byte erased.
    ASSERT_EQ(drops, (std::vector<RewriteDropKind>{RewriteDropKind::Replaced,
                                                   RewriteDropKind::FreeBytes}));
    // Only the first drop is about a setting. The second, of free bytes, is identified by its
    // range below, so settings[1] is not checked.
    EXPECT_EQ(settings[0], SettingId::Ilive);
    // The 500 put on the card is out of range and gives way to the default of 10.
    EXPECT_EQ(result.report.besidesAsked[0].now, "10");
    EXPECT_EQ(result.report.besidesAsked[1].drop.range.first, LastFreeRange.first);
    EXPECT_TRUE(result.report.dnsNotDotted.empty());
}

TEST(ImageWrite, ReportsADnsServerTheDeviceCannotUseAndACappedPort) {
    const WorkFolder folder;
    WriteFileBytes("card.e2p", CustomerImage());
    // Both values pass the profile's check: the port is capped there and the server name is a
    // valid text. What the customer should know about them comes only with the write's report.
    const CheckedProfile profile = CheckProfileText(R"({"Dns": "dns.example", "Port0": "99999"})");
    ASSERT_TRUE(profile.ok);
    const ImageWriteResult result = WriteImageChanges("card.e2p", profile.changes, Options());
    ASSERT_EQ(result.outcome, ImageWriteOutcome::Written);
    // A name in place of a dotted address is still written; the report lists it as a warning and
    // the outcome stays Written.
    EXPECT_EQ(result.report.dnsNotDotted, std::vector<std::string>{"dns.example"});
    ASSERT_EQ(result.report.besidesAsked.size(), 1u);
    const RewriteNote& capped = result.report.besidesAsked[0];
    // StoredAs is for a value the profile did ask for but that was kept in another form, so the
    // note has both: 99999 given, 65535 kept. Dropped notes are about what was on the card before.
    EXPECT_EQ(capped.kind, RewriteNoteKind::StoredAs);
    EXPECT_EQ(capped.id, SettingId::Port0);
    EXPECT_EQ(capped.given, "99999");
    EXPECT_EQ(capped.kept, "65535");
}

TEST(ImageWrite, RefusesWhatTheWindowsSaveRefusesAndWritesNothing) {
    const WorkFolder folder;
    WriteFileBytes("card.e2p", ErasedImage());
    // The text is valid setting by setting, so the check accepts it. The write refuses the
    // combination: server 0 is missing and server 2 has no port. The messages count from 1, so
    // Serv2 is named "Servidor 3".
    const CheckedProfile profile = CheckProfileText(R"({"Serv2": "srv.example"})");
    ASSERT_TRUE(profile.ok);
    const ImageWriteResult result = WriteImageChanges("card.e2p", profile.changes, Options());
    EXPECT_EQ(result.outcome, ImageWriteOutcome::Refused);
    std::vector<std::string> messages;
    for (const ServerProblem& problem : result.problems) {
        messages.push_back(problem.message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Servidor 1 é obrigatório",
                                                  "Servidor 3 preenchimento incorreto"}));
    EXPECT_EQ(ReadFileBytes("card.e2p"), ErasedImage());
}

// Two writers on one card: the hold decides, the other is told it is in use.
TEST(ImageWrite, ACardAnotherWriterHoldsIsInUse) {
    const WorkFolder folder;
    WriteFileBytes("card.e2p", ErasedImage());
    // Stands for the other writer: it takes the card first and stays in scope to the end of the
    // test, so the write below meets a held file.
    HeldImage other;
    std::uint8_t scratch[ImageSize];
    std::uint64_t size = 0;
    ASSERT_FALSE(other.Take("card.e2p", false, 0, scratch, size).Failed());
    const ImageWriteResult result = WriteImageChanges("card.e2p", CustomerProfile(), Options());
    EXPECT_EQ(result.outcome, ImageWriteOutcome::NotTaken);
    EXPECT_EQ(result.error.kind, ImageErrorKind::InUse);
    EXPECT_EQ(ReadFileBytes("card.e2p"), ErasedImage());
}

TEST(ImageReadBack, GivesTheFirstByteThatDiffers) {
    const WorkFolder folder;
    const ImageBytes expected = CustomerImage();
    ImageBytes changed = expected;
    // Two bytes differ so that the test can tell the first difference from the last.
    changed[700] ^= 0x01;
    changed[900] ^= 0x01;
    WriteFileBytes("changed.e2p", changed);
    WriteFileBytes("short.e2p", ImageBytes(expected.begin(), expected.begin() + 100));
    WriteFileBytes("same.e2p", expected);

    const ReadBack same = ReadBackImage("same.e2p", expected.data());
    EXPECT_TRUE(same.same);
    const ReadBack differs = ReadBackImage("changed.e2p", expected.data());
    EXPECT_FALSE(differs.same);
    // Differing bytes are a result and not an error: the file was read, so only same and
    // firstDifference speak.
    EXPECT_FALSE(differs.error.Failed());
    EXPECT_EQ(differs.firstDifference, 700u);
    const ReadBack cut = ReadBackImage("short.e2p", expected.data());
    EXPECT_FALSE(cut.same);
    // The 100 bytes that are there all match, so the first difference is at the end of the short
    // file, index 100.
    EXPECT_EQ(cut.firstDifference, 100u);
    const ReadBack gone = ReadBackImage("missing.e2p", expected.data());
    EXPECT_FALSE(gone.same);
    EXPECT_EQ(gone.error.kind, ImageErrorKind::Missing);
}

} // namespace
