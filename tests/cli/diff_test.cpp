// diff through the built program: the settings that differ, side by side.
#include "cli_run.h"

using namespace brenvola;

namespace {

// Three settings on an erased image; the tests change copies of it, so the rows diff prints come
// from the changes made there.
ImageBytes BaseImage() {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "srv.example");
    PutText(image, Address::Port0, "5000");
    PutText(image, Address::Senha, "one");
    return image;
}

TEST_F(CliTest, DiffOfTheSameSettingsIsQuiet) {
    WriteFileBytes("a.e2p", BaseImage());
    ImageBytes b = BaseImage();
    b[1500] = 0x00;                // free byte: no setting
    PutWord(b, Address::Ilive, 0); // loads as 10, as the erased word does
    WriteFileBytes("b.e2p", b);
    const CliResult run = RunCli({"diff", "a.e2p", "b.e2p"});
    // Not even the table's header is printed when no setting differs.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_F(CliTest, DiffListsEachDifferingSetting) {
    WriteFileBytes("a.e2p", BaseImage());
    ImageBytes b = BaseImage();
    PutText(b, Address::Port0, "5001");
    b[Address::Band] = 2;
    b[Address::Mode] = 0x31;
    PutText(b, Address::Senha, "two");
    WriteFileBytes("b.e2p", b);
    const CliResult run = RunCli({"diff", "a.e2p", "b.e2p"});
    EXPECT_EQ(run.status, 1);
    // Rows do not follow the order of the changes above: Mode was set before Senha but is listed
    // after it. The first value column is as wide as its widest entry plus two blanks, here
    // "(hidden)", so 10 characters.
    const std::vector<std::string> expected = {
        "Setting  a.e2p     b.e2p", "Port0    5000      5001",
        "Band     PGSM      PCS",   "Senha    (hidden)  (hidden) (differs)",
        "Mode     off       on",
    };
    EXPECT_EQ(Lines(run.out), expected);
    const CliResult secrets = RunCli({"diff", "--secrets", "a.e2p", "b.e2p"});
    // With the values shown, the widest entry is "a.e2p", so the column shrinks to 7 characters,
    // and "(differs)" is gone because the values speak for themselves.
    const std::vector<std::string> expectedWithSecrets = {
        "Setting  a.e2p  b.e2p", "Port0    5000   5001", "Band     PGSM   PCS",
        "Senha    one    two",   "Mode     off    on",
    };
    EXPECT_EQ(Lines(secrets.out), expectedWithSecrets);
}

// A value of blanks is not shown as nothing.
TEST_F(CliTest, DiffQuotesValuesWithOuterBlanks) {
    WriteFileBytes("a.e2p", BaseImage());
    ImageBytes b = BaseImage();
    PutText(b, Address::Serv1, "   ");
    WriteFileBytes("b.e2p", b);
    const CliResult run = RunCli({"diff", "a.e2p", "b.e2p"});
    EXPECT_EQ(run.status, 1);
    // Serv1 is empty in a.e2p, so its cell is 7 blanks; the quotes make the three blanks of b.e2p
    // visible.
    const std::vector<std::string> expected = {"Setting  a.e2p  b.e2p", "Serv1           \"   \""};
    EXPECT_EQ(Lines(run.out), expected);
}

} // namespace
