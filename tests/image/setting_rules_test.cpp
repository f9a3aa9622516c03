// The fields' exit rules, shared by the window and brenvola-image: what a
// port, the keep-alive interval and the relay time keep when left.
#include "common/errors.h"
#include "image/setting_rules.h"

#include <gtest/gtest.h>

namespace {

struct KeptCase {
    std::u16string typed;
    std::u16string kept;
};

TEST(PortAfterExit, KeepsTheTextUnlessAboveTheCeiling) {
    for (const KeptCase& c :
         {KeptCase{u"", u""}, KeptCase{u"0", u"0"}, KeptCase{u"8080", u"8080"},
          KeptCase{u"00080", u"00080"}, KeptCase{u"65535", u"65535"}, KeptCase{u"65536", u"65535"},
          KeptCase{u"99999", u"65535"}, KeptCase{u"-5", u"-5"}, KeptCase{u" 80", u" 80"},
          KeptCase{u"$1F", u"$1F"}, KeptCase{u"$FFFF", u"$FFFF"}, KeptCase{u"x10000", u"65535"}}) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        EXPECT_EQ(PortAfterExit(c.typed), c.kept);
    }
}

TEST(PortAfterExit, ATextThatIsNoNumberThrows) {
    for (const std::u16string text : {u"8o", u"80 ", u"-", u"   ", u"$"}) {
        EXPECT_THROW(PortAfterExit(text), EConvertError);
    }
}

TEST(KeepAliveAndRelayTimeAfterExit, EmptyOrZeroTakeTheDefault) {
    for (const KeptCase& c : {KeptCase{u"", u"10"}, KeptCase{u"0", u"10"}, KeptCase{u"00", u"10"},
                              KeptCase{u"5", u"5"}, KeptCase{u"99", u"99"}}) {
        EXPECT_EQ(KeepAliveAfterExit(c.typed), c.kept);
    }
    for (const KeptCase& c :
         {KeptCase{u"", u"1"}, KeptCase{u"000", u"1"}, KeptCase{u"30", u"30"}}) {
        EXPECT_EQ(RelayTimeAfterExit(c.typed), c.kept);
    }
    EXPECT_THROW(KeepAliveAfterExit(u"ten"), EConvertError);
}

} // namespace
