// Each state a card's BRENVOLA.E2P can be in, from images crafted at the
// device's addresses, as the list of folders standing for cards reports it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "card_list_watch.h"
#include "card_test_support.h"
#include "cards/card_write_policy.h"
#include "image/image_format.h"
#include "image_bytes.h"
#include "profile/profile_check.h"
#include "work_folder.h"

using namespace brenvola;

namespace {

// The customer's profile of these tests: two servers' worth of settings and
// a PIN.
constexpr const char* ProfileText =
    R"({"Serv0": "gprs.cliente.example", "Apn": "zap.vivo.com.br", "Pin": "4321"})";

// EXPECT_TRUE and not ASSERT_TRUE, since googletest's ASSERT macros return without a value and so
// fit only void functions. A profile text that is refused marks the test as failed, yet the
// changes are still returned.
std::vector<SettingChange> Profile() {
    CheckedProfile checked = CheckProfileText(ProfileText);
    EXPECT_TRUE(checked.ok);
    return checked.changes;
}

// Makes the files of a wrong size. The 1120 bytes of 0xFF show that size is judged before content:
// they look erased, but the file must be reported as NotAnImage.
ImageBytes WithBytes(std::size_t size, std::uint8_t fill) {
    return ImageBytes(size, fill);
}

// An erased image with the given texts at their addresses.
ImageBytes ImageWith(const std::vector<std::pair<unsigned, std::string>>& texts) {
    // Bytes outside the given texts keep their erased value, so a difference can come only from
    // the settings a case names.
    ImageBytes image = ErasedImage();
    for (const auto& [address, text] : texts) {
        PutText(image, address, text);
    }
    return image;
}

// One row of the table: image and profileOpen are what the test sets up, the rest is what the list
// must report. A missing file and a file of zero bytes are separate inputs, nullopt and an empty
// ImageBytes; both are NoImage, and only fileExists tells them apart.
struct StateCase {
    const char* name;
    std::optional<ImageBytes> image; // nullopt: no BRENVOLA.E2P
    bool profileOpen;
    CardStateKind kind;
    bool fileExists;
    std::uint64_t size;
    std::vector<std::string> differing; // setting names, in the window's order
};

// The two images are measured against ProfileText. The customer's one holds the same three values,
// so nothing differs.
std::vector<StateCase> StateCases() {
    const ImageBytes customer = ImageWith({{Address::Serv0, "gprs.cliente.example"},
                                           {Address::Apn, "zap.vivo.com.br"},
                                           {Address::Pin, "4321"}});
    // Apn is the profile's own value here, while Serv0 and Pin are not. The expected names are
    // therefore exactly Serv0 and Pin, and without a profile the same image is merely HasValues,
    // with no differences listed.
    const ImageBytes another = ImageWith({{Address::Serv0, "m2m.outro.example"},
                                          {Address::Apn, "zap.vivo.com.br"},
                                          {Address::Pin, "9999"}});
    return {
        {"Missing", std::nullopt, true, CardStateKind::NoImage, false, 0, {}},
        {"ZeroBytes", ImageBytes{}, true, CardStateKind::NoImage, true, 0, {}},
        {"Erased", ErasedImage(), true, CardStateKind::Erased, true, 2048, {}},
        {"ErasedWithoutProfile", ErasedImage(), false, CardStateKind::Erased, true, 2048, {}},
        {"Short1120Bytes", WithBytes(1120, 0xFF), true, CardStateKind::NotAnImage, true, 1120, {}},
        {"Long5000Bytes", WithBytes(5000, 0x00), true, CardStateKind::NotAnImage, true, 5000, {}},
        {"TheProfilesValues", customer, true, CardStateKind::SameAsProfile, true, 2048, {}},
        {"AnotherCustomersValues",
         another,
         true,
         CardStateKind::Differs,
         true,
         2048,
         {"Serv0", "Pin"}},
        {"ValuesWithoutProfile", another, false, CardStateKind::HasValues, true, 2048, {}},
    };
}

// The work folder is a member so that it exists before the test body resolves a card folder's name
// against the current folder. It also outlives the body's locals, among them the list that watches
// the card.
class CardStates : public testing::TestWithParam<StateCase> {
protected:
    WorkFolder work;
};

} // namespace

TEST_P(CardStates, FolderCardShowsTheStateOfItsImage) {
    const StateCase& given = GetParam();
    const std::string folder = MakeCardFolder("card");
    // The image and the profile are in place before the folder is added, so even the list's first
    // look at the folder finds the final situation.
    if (given.image) {
        PutCardImage(folder, *given.image);
    }
    WatchedCardList watched;
    if (given.profileOpen) {
        watched.list().SetProfile(Profile());
    }
    watched.list().AddFolder(folder);

    // Nothing is returned when the state is not seen, so the assertion has to stop the test before
    // card is dereferenced.
    const std::optional<Card> card = watched.WaitForState(folder, given.kind);
    ASSERT_TRUE(card) << "never " << StateName(given.kind);
    EXPECT_EQ(card->origin, CardOrigin::Folder);
    EXPECT_EQ(card->imagePath, CardImagePath(folder));
    // held tells what is on the card and kind the state shown. They agree in these cases; the
    // ReadOnly card in the policy test below is where they part.
    EXPECT_EQ(card->state.held, given.kind);
    EXPECT_EQ(card->state.fileExists, given.fileExists);
    EXPECT_EQ(card->state.size, given.size);
    // Differences carry setting ids; their names make a failure readable. Comparing whole vectors
    // also checks the order and catches a setting listed without need.
    std::vector<std::string> differing;
    for (const SettingDifference& difference : card->state.differences) {
        differing.emplace_back(LayoutOf(difference.id).name);
    }
    EXPECT_EQ(differing, given.differing);
}

// The case names become test names unchanged, so each must be unique and made of letters and
// digits only, without blanks.
INSTANTIATE_TEST_SUITE_P(Cases, CardStates, testing::ValuesIn(StateCases()),
                         [](const testing::TestParamInfo<StateCase>& info) {
                             return info.param.name;
                         });

// The card's PIN is 9999 and the profile's 4321. The difference must be reported and counted as a
// change of bytes, but with both value fields empty, so that neither PIN can be shown from it.
TEST(CardStateDetails, ASecretThatDiffersIsOnlyFlagged) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    PutCardImage(folder, ImageWith({{Address::Serv0, "gprs.cliente.example"},
                                    {Address::Apn, "zap.vivo.com.br"},
                                    {Address::Pin, "9999"}}));
    WatchedCardList watched;
    watched.list().SetProfile(Profile());
    watched.list().AddFolder(folder);

    const std::optional<Card> card = watched.WaitForState(folder, CardStateKind::Differs);
    ASSERT_TRUE(card);
    // An assertion, because the next line reads element 0.
    ASSERT_EQ(card->state.differences.size(), 1u);
    const SettingDifference& pin = card->state.differences[0];
    EXPECT_EQ(std::string(LayoutOf(pin.id).name), "Pin");
    EXPECT_TRUE(pin.secret);
    EXPECT_EQ(pin.card, "");
    EXPECT_EQ(pin.profile, "");
    EXPECT_TRUE(card->state.bytesChange);
}

// Two cards are watched without a profile first, then one is set and taken away again. The files
// are not touched after the folders are added, so the later changes of state come from the profile
// alone.
TEST(CardStateDetails, ANewProfileChangesTheStatesWithoutOpeningAProfile) {
    WorkFolder work;
    const std::string same = MakeCardFolder("same");
    const std::string blank = MakeCardFolder("blank");
    PutCardImage(same, ImageWith({{Address::Serv0, "gprs.cliente.example"},
                                  {Address::Apn, "zap.vivo.com.br"},
                                  {Address::Pin, "4321"}}));
    PutCardImage(blank, ErasedImage());
    WatchedCardList watched;
    watched.list().AddFolder(same);
    watched.list().AddFolder(blank);
    // Waiting here makes sure that the card was already reported without a profile. Otherwise
    // SameAsProfile could come from a first look made after the profile was set, and the change
    // itself would go untested.
    ASSERT_TRUE(watched.WaitForState(same, CardStateKind::HasValues));

    watched.list().SetProfile(Profile());
    EXPECT_TRUE(watched.WaitForState(same, CardStateKind::SameAsProfile));
    // An erased card stays Erased with a profile present and is not reported as Differs;
    // bytesChange is what says that a write would alter it.
    const std::optional<Card> erased = watched.WaitForState(blank, CardStateKind::Erased);
    ASSERT_TRUE(erased);
    EXPECT_TRUE(erased->state.bytesChange) << "a blank card takes the profile's values";

    // Taking the profile away must undo the comparison: the same bytes are plain values again.
    watched.list().SetProfile(std::nullopt);
    EXPECT_TRUE(watched.WaitForState(same, CardStateKind::HasValues));
}

TEST(CardStateDetails, AFifoOrAFolderNamedAsTheImageIsUnreadable) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    // A directory takes the image's name, so the path exists but holds no file to read.
    std::filesystem::create_directory(std::filesystem::u8path(CardImagePath(folder)));
    WatchedCardList watched;
    watched.list().AddFolder(folder);
    const std::optional<Card> card = watched.WaitForState(folder, CardStateKind::Unreadable);
    ASSERT_TRUE(card);
    // The state must come from the failed read itself, not from a wait that ran out.
    EXPECT_FALSE(card->state.timedOut);
}

// What may be written on a card in each state, written out here: a new state
// fails this test until its rule is decided (add it to ExpectedRules).
TEST(CardWritePolicy, EveryStateHasItsRuleAndAWriteExpectsWhatWasRead) {
    struct Expected {
        CardStateKind kind;
        CardWriteRule rule;
    };
    // Free stands where the card holds no values, Confirm where it holds values that differ from
    // the profile or have no profile to be compared with. ReadOnly has no row, as it has no single
    // rule.
    const Expected ExpectedRules[] = {
        {CardStateKind::Reading, CardWriteRule::NotRead},
        {CardStateKind::NoImage, CardWriteRule::Free},
        {CardStateKind::Erased, CardWriteRule::Free},
        {CardStateKind::SameAsProfile, CardWriteRule::Attempt},
        {CardStateKind::Differs, CardWriteRule::Confirm},
        {CardStateKind::HasValues, CardWriteRule::Confirm},
        {CardStateKind::NotAnImage, CardWriteRule::Attempt},
        {CardStateKind::InUse, CardWriteRule::Attempt},
        {CardStateKind::Unreadable, CardWriteRule::NotRead},
        {CardStateKind::NoCard, CardWriteRule::Never},
    };
    // The loop runs over the program's own list of kinds, not over the table, so a kind without a
    // row stops the test instead of passing unnoticed.
    for (const CardStateKind kind : CardStateKinds) {
        if (kind == CardStateKind::ReadOnly) {
            continue; // decided by what the card holds, below
        }
        const auto expected = std::find_if(std::begin(ExpectedRules), std::end(ExpectedRules),
                                           [&](const Expected& e) { return e.kind == kind; });
        ASSERT_NE(expected, std::end(ExpectedRules))
            << "state " << static_cast<int>(kind) << " has no rule in ExpectedRules";
        CardState state;
        // Both fields are set alike, as for a card whose shown state is also its content.
        state.kind = state.held = kind;
        EXPECT_EQ(WriteRuleOf(state), expected->rule) << static_cast<int>(kind);
    }
    // A read-only card made writable again: what it holds decides.
    CardState readOnly;
    // Shown as ReadOnly but holding values that differ, the card must get the Confirm of the
    // Differs row.
    readOnly.kind = CardStateKind::ReadOnly;
    readOnly.held = CardStateKind::Differs;
    readOnly.fileExists = true;
    readOnly.size = ImageSize;
    readOnly.image.assign(ImageSize, 0x41);
    EXPECT_EQ(WriteRuleOf(readOnly), CardWriteRule::Confirm);
    // The expectation carries the image that was read, so that a write can tell whether the card
    // still holds it.
    const ImageExpectation expected = WriteExpectation(readOnly);
    EXPECT_EQ(expected.kind, ImageExpectation::Kind::Exactly);
    EXPECT_TRUE(MeetsExpectation(expected, ImageSize, readOnly.image.data()));
    std::vector<std::uint8_t> other = readOnly.image;
    // One changed byte out of the whole image is enough to miss an exact expectation.
    other[7] = 0x42;
    EXPECT_FALSE(MeetsExpectation(expected, ImageSize, other.data())) << "another image";
    // Size 0 stands for a card without an image; it fails on the size, whatever the bytes passed
    // along.
    EXPECT_FALSE(MeetsExpectation(expected, 0, other.data())) << "no image";
    // A blank card's write finds it blank, or writes nothing.
    CardState blank;
    blank.kind = blank.held = CardStateKind::NoImage;
    // For a card read as NoImage two findings are accepted: still no image, or an image of erased
    // bytes. An image with values must be refused, since someone filled the card after it was
    // read.
    const ImageExpectation nothing = WriteExpectation(blank);
    std::vector<std::uint8_t> erased(ImageSize, ErasedByte);
    EXPECT_TRUE(MeetsExpectation(nothing, 0, erased.data()));
    EXPECT_TRUE(MeetsExpectation(nothing, ImageSize, erased.data()));
    EXPECT_FALSE(MeetsExpectation(nothing, ImageSize, other.data()));
}
