// A card compared with a profile: which settings a write would change, the
// card's value and the profile's, a secret only as changed.

#include "profile/profile_compare.h"

#include "image/image_format.h"

#include <gtest/gtest.h>

#include "device_memory_map.h"
#include "image_bytes.h"
#include "profile_fixture.h"

using namespace brenvola;

namespace {

// Keeps the order of the differences and any repeats, so one comparison with a list checks which
// settings differ, their order and their number.
std::vector<SettingId> IdsOf(const ProfileComparison& comparison) {
    std::vector<SettingId> ids;
    for (const SettingDifference& difference : comparison.differences) {
        ids.push_back(difference.id);
    }
    return ids;
}

TEST(ProfileCompare, ABlankCardDiffersInEverySettingTheProfileGives) {
    const ImageBytes erased = ErasedImage();
    // A length of 0 stands for an empty file: the erased bytes behind the pointer must not matter,
    // and the result is the same as for a fully erased card.
    for (const std::size_t length : {ImageSize, std::size_t{0}}) {
        SCOPED_TRACE(length);
        const ProfileComparison comparison =
            CompareWithImage(CustomerProfile(), erased.data(), length);
        EXPECT_EQ(IdsOf(comparison),
                  (std::vector<SettingId>{SettingId::Serv0, SettingId::Port0, SettingId::Senha}));
        ASSERT_EQ(comparison.differences.size(), 3u);
        EXPECT_EQ(comparison.differences[0].card, "");
        EXPECT_EQ(comparison.differences[0].profile, "srv.example");
        EXPECT_EQ(comparison.differences[1].profile, "5000");
        const SettingDifference& secret = comparison.differences[2];
        EXPECT_TRUE(secret.secret);
        // Both sides of a secret stay empty, even though the profile has a password; the id and
        // the secret flag are all that a caller can show.
        EXPECT_EQ(secret.card, "");
        EXPECT_EQ(secret.profile, "");
        EXPECT_TRUE(comparison.bytesChange);
        EXPECT_TRUE(comparison.problems.empty());
    }
}

// CustomerImage also holds the default Dns, which the profile does not give. It makes no
// difference here, since only the profile's own settings are compared.
TEST(ProfileCompare, ACardWrittenWithTheProfileIsTheSame) {
    const ImageBytes card = CustomerImage();
    const ProfileComparison same = CompareWithImage(CustomerProfile(), card.data(), ImageSize);
    EXPECT_TRUE(same.differences.empty());
    EXPECT_FALSE(same.bytesChange);
}

// Another customer's card: its values are told, a secret is not.
TEST(ProfileCompare, AnotherCustomersCardShowsItsValuesButNoSecret) {
    SavedSettings other;
    other.serv[0] = "other.example";
    // The same port as the profile's, so Port0 must be absent from the list. The Dns differs from
    // the customer's image but is not in the profile, so it is absent too.
    other.port[0] = "5000";
    other.senha = "old";
    other.dns = "9.9.9.9";
    const ImageBytes card = ImageOf(other);
    const ProfileComparison comparison =
        CompareWithImage(CustomerProfile(), card.data(), ImageSize);
    EXPECT_EQ(IdsOf(comparison), (std::vector<SettingId>{SettingId::Serv0, SettingId::Senha}));
    ASSERT_EQ(comparison.differences.size(), 2u);
    EXPECT_EQ(comparison.differences[0].card, "other.example");
    // The card does hold a password, "old", and the comparison still leaves its text empty.
    EXPECT_EQ(comparison.differences[1].card, "");
}

// Bytes that no setting shows still change: free bytes a rewrite erases,
// a short file written out whole.
TEST(ProfileCompare, BytesARewriteChangesCountWithoutASettingThatDiffers) {
    ImageBytes card = CustomerImage();
    // A byte in a free range, away from every setting: the comparison of settings cannot see it,
    // but a save would erase it.
    card[FreeRanges[1].first + 10] = 0x00;
    const ProfileComparison freeBytes = CompareWithImage(CustomerProfile(), card.data(), ImageSize);
    EXPECT_TRUE(freeBytes.differences.empty());
    EXPECT_TRUE(freeBytes.bytesChange);

    const ImageBytes whole = CustomerImage();
    // The buffer is a whole image, but only its first 1120 bytes count as the file. The profile's
    // settings read the same from them, while a write would add the rest.
    const ProfileComparison shortFile = CompareWithImage(CustomerProfile(), whole.data(), 1120);
    EXPECT_TRUE(shortFile.differences.empty());
    EXPECT_TRUE(shortFile.bytesChange);
}

TEST(ProfileCompare, TellsWhenTheSavesChecksWouldRefuseTheWrite) {
    // Server 1 is given without a port and server 0 is missing, which the check of single values
    // accepts. The comparison runs the save's checks as well and returns both problems.
    const CheckedProfile noPort = CheckProfileText(R"({"Serv1": "srv.example"})");
    ASSERT_TRUE(noPort.ok);
    const ImageBytes erased = ErasedImage();
    const ProfileComparison comparison = CompareWithImage(noPort.changes, erased.data(), ImageSize);
    std::vector<std::string> messages;
    for (const ServerProblem& problem : comparison.problems) {
        messages.push_back(problem.message);
    }
    EXPECT_EQ(messages, (std::vector<std::string>{"Servidor 1 é obrigatório",
                                                  "Servidor 2 preenchimento incorreto"}));
    // Problems do not cut the comparison short: it still tells that the bytes would change.
    EXPECT_TRUE(comparison.bytesChange);
}

} // namespace
