// A card's settings written in the profile form and read back as a profile:
// the card's values come back, so a profile made from a card writes that card.

#include "profile/profile_form.h"

#include "image/image_format.h"
#include "profile/profile_check.h"
#include "profile/profile_compare.h"

#include <gtest/gtest.h>

#include "saved_image.h"

using namespace brenvola;

namespace {

// Every setting away from its default: lists, Mode and both numbers included.
ImageBytes FullCard() {
    SavedSettings saved;
    saved.serv[0] = "a.example";
    saved.serv[3] = "d.example";
    saved.port[0] = "9000";
    saved.port[3] = "65535";
    saved.dns = "9.9.9.9";
    saved.pin = "1234";
    saved.user = "usu\xE1rio"; // Windows-1252
    saved.senha = "s3nha";
    saved.apn = "zap.vivo.com.br";
    saved.ilive = 99;
    saved.tempoPgm = 30;
    saved.pgm = 1;
    saved.e1 = 1;
    saved.e2 = 1;
    saved.band = 2;
    saved.mode = 0x31;
    return ImageOf(saved);
}

TEST(ProfileForm, ACardsProfileReadBackHoldsEveryValueOfTheCard) {
    const ImageBytes card = FullCard();
    const std::string text = ProfileObject(ImageDecodeSettings(card.data()), true).dump(2);
    const CheckedProfile checked = CheckProfileText(text);
    ASSERT_TRUE(checked.ok) << text;
    EXPECT_EQ(checked.changes.size(), SettingCount);
    const ProfileComparison comparison = CompareWithImage(checked.changes, card.data(), ImageSize);
    EXPECT_TRUE(comparison.differences.empty()) << text;
    EXPECT_FALSE(comparison.bytesChange) << text;
}

TEST(ProfileForm, WithoutSecretsThePinAndPasswordStayOut) {
    const std::string text = ProfileObject(ImageDecodeSettings(FullCard().data()), false).dump();
    EXPECT_EQ(text.find("Pin"), std::string::npos) << text;
    EXPECT_EQ(text.find("Senha"), std::string::npos) << text;
    EXPECT_EQ(text.find("1234"), std::string::npos) << text;
    EXPECT_EQ(text.find("s3nha"), std::string::npos) << text;
    const CheckedProfile checked = CheckProfileText(text);
    ASSERT_TRUE(checked.ok) << text;
    EXPECT_EQ(checked.changes.size(), SettingCount - 2);
}

} // namespace
