// The card's eject on Linux against a stand-in UDisks2 on a system bus of
// the test's own (tests/support/udisks2_stand_in.*): what is unmounted, what
// is never touched, and what the series window is told.
#include <QCoreApplication>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "series/card_eject.h"
#include "udisks2_stand_in.h"

using namespace brenvola;

namespace {

// The mount point has letters outside ASCII, so the cases that eject it also cover a path whose
// length in bytes differs from its length in characters.
const std::string Card = "/media/usuário/CARTÃO";
const std::string Serial = "1A2B-3C4D";

// Gives one expected entry of Calls(): the object path of a block device, a space and the method.
// "sdb1" becomes "/org/freedesktop/UDisks2/block_devices/sdb1 Unmount".
std::string UnmountOf(const std::string& block) {
    return "/org/freedesktop/UDisks2/block_devices/" + block + " Unmount";
}

// The rows in Cases() fill these fields by position, so a field added or moved here shifts the
// values of every row. The enum fields state the expected result; disks, place and serial are the
// input.
struct EjectCase {
    const char* name;
    std::vector<StandInDisk> disks;
    std::string place;
    std::string serial;
    EjectOutcome outcome;
    EjectFailure failure;
    std::vector<std::string> calls; // every call the drives and blocks received
    std::string detailHolds;        // a part of the system's own words, when said
};

std::vector<EjectCase> Cases() {
    // The base disk of most rows. The copies below change only how the unmount answers, so a
    // different outcome can come only from that answer.
    const StandInDisk card{"sdb1", "reader", Serial, Card, "unmounts"};
    StandInDisk busy = card;
    busy.unmount = "busy";
    StandInDisk notOurs = card;
    notOurs.unmount = "not-authorized";
    // Two slots of one reader, both holding a mounted card, the unmounted
    // partition of a third before them.
    const std::vector<StandInDisk> reader{
        {"sdd1", "reader", "0000-0001", "", "unmounts"},
        {"sdb1", "reader", "1111-1111", "/media/u/A", "unmounts"},
        {"sdc1", "reader", "2222-2222", "/media/u/B", "unmounts"}};
    return {
        {"OwnMountIsUnmounted",
         {card},
         Card,
         Serial,
         EjectOutcome::Ejected,
         EjectFailure::None,
         {UnmountOf("sdb1")},
         ""},
        {"PlaceWithATrailingSlashAndNoSerialGiven",
         {card},
         Card + "/",
         "",
         EjectOutcome::Ejected,
         EjectFailure::None,
         {UnmountOf("sdb1")},
         ""},
        {"SerialInAnotherCase",
         {card},
         Card,
         "1a2b-3c4d",
         EjectOutcome::Ejected,
         EjectFailure::None,
         {UnmountOf("sdb1")},
         ""},
        {"BusyVolumeStaysMounted",
         {busy},
         Card,
         Serial,
         EjectOutcome::NotEjected,
         EjectFailure::Busy,
         {UnmountOf("sdb1")},
         "org.freedesktop.UDisks2.Error.DeviceBusy"},
        {"MountNotTheUsersIsRefused",
         {notOurs},
         Card,
         Serial,
         EjectOutcome::NotEjected,
         EjectFailure::Refused,
         {UnmountOf("sdb1")},
         "NotAuthorized"},
        {"PlaceTheServiceDoesNotKnowIsLeftAlone",
         {card},
         "/home/usuário/cartões/um",
         Serial,
         EjectOutcome::NotApplicable,
         EjectFailure::None,
         {},
         ""},
        {"AnotherCardAtThePlaceIsNotEjected",
         {card},
         Card,
         "0000-0002",
         EjectOutcome::NotEjected,
         EjectFailure::OtherCard,
         {},
         "1A2B-3C4D"},
        // The reader is never powered off nor its medium ejected, and the
        // other slot's card stays mounted.
        {"OneSlotOfAReaderWhoseOtherSlotHoldsAMountedCard",
         reader,
         "/media/u/B",
         "2222-2222",
         EjectOutcome::Ejected,
         EjectFailure::None,
         {UnmountOf("sdc1")},
         ""},
    };
}

class CardEjectCase : public testing::TestWithParam<EjectCase> {};

} // namespace

TEST_P(CardEjectCase, UnmountsOnlyTheCardWrittenAndSaysWhy) {
    const EjectCase& c = GetParam();
    StandInUdisks2 udisks(c.disks);
    const EjectResult result = EjectCard(c.place, c.serial);
    EXPECT_EQ(result.outcome, c.outcome) << result.detail;
    EXPECT_EQ(result.failure, c.failure) << result.detail;
    // An empty detailHolds is found at position 0 of any text, so rows with "" accept whatever
    // detail comes back.
    EXPECT_NE(result.detail.find(c.detailHolds), std::string::npos) << result.detail;
    EXPECT_EQ(udisks.Calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(Each, CardEjectCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<EjectCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and each must be unique, which is why the rows are named in
                             // one word.
                             return std::string(info.param.name);
                         });

TEST(CardEject, NeverAsksForAPassword) {
    StandInUdisks2 udisks({{"sdb1", "reader", Serial, Card, "unmounts"}});
    ASSERT_EQ(EjectCard(Card, Serial).outcome, EjectOutcome::Ejected);
    const std::vector<QVariantMap> unmounts =
        udisks.OptionsOf("/org/freedesktop/UDisks2/block_devices/sdb1", "Unmount");
    // Fatal, because the next line reads element 0.
    ASSERT_EQ(unmounts.size(), 1u);
    // A missing key yields an invalid QVariant, which is not equal to true, so leaving the option
    // out fails just as setting it to false does.
    EXPECT_EQ(unmounts[0].value("auth.no_user_interaction"), QVariant(true));
}

// As the series window does: each card's eject on the thread of its write.
TEST(CardEject, TwoSlotsEjectedFromTwoThreadsAtOnce) {
    StandInUdisks2 udisks({{"sdb1", "reader", "1111-1111", "/media/u/A", "unmounts"},
                           {"sdc1", "reader", "2222-2222", "/media/u/B", "unmounts"}});
    EjectResult first;
    EjectResult second;
    // Each thread fills a result of its own and both are joined before either is read, so the
    // results need no lock.
    std::thread one([&] { first = EjectCard("/media/u/A", "1111-1111"); });
    std::thread two([&] { second = EjectCard("/media/u/B", "2222-2222"); });
    one.join();
    two.join();
    EXPECT_EQ(first.outcome, EjectOutcome::Ejected) << first.detail;
    EXPECT_EQ(second.outcome, EjectOutcome::Ejected) << second.detail;
    EXPECT_EQ(udisks.Calls(), (std::vector<std::string>{UnmountOf("sdb1"), UnmountOf("sdc1")}));
}

TEST(CardEject, ASystemWithoutTheDisksServiceSaysSo) {
    // No service is a failure (NotEjected, Unavailable), unlike a place the running service does
    // not know, which is NotApplicable.
    StandInUdisks2 bus({}, StandInUdisks2::Service::Absent);
    const EjectResult result = EjectCard(Card, Serial);
    EXPECT_EQ(result.outcome, EjectOutcome::NotEjected);
    EXPECT_EQ(result.failure, EjectFailure::Unavailable) << result.detail;
}

TEST(CardEject, EachFailureHasAReasonOfItsOwn) {
    const EjectFailure failures[] = {EjectFailure::Busy, EjectFailure::Refused,
                                     EjectFailure::NoAnswer, EjectFailure::Unavailable,
                                     EjectFailure::OtherCard};
    // A set drops duplicates: five failures with five texts leave 5 entries, while two failures
    // sharing a text would leave 4.
    std::set<std::string> texts;
    for (EjectFailure failure : failures) {
        texts.insert(EjectFailureText(failure));
    }
    EXPECT_EQ(texts.size(), std::size(failures));
    EXPECT_EQ(texts.count(""), 0u);
    EXPECT_STREQ(EjectFailureText(EjectFailure::None), "");
}

TEST(CardEject, OnByDefaultOnLinux) {
    EXPECT_TRUE(EjectAfterVerificationByDefault());
}

int main(int argc, char** argv) {
    // Runs first so that GoogleTest takes its own flags out of argv before Qt reads the rest.
    testing::InitGoogleTest(&argc, argv);
    // QtDBus needs an application object.
    QCoreApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
