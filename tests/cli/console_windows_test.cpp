// brenvola-image on a Windows console: what the console shows is what a file
// or pipe receives, accents included, on standard output and error alike.
// console_screen runs the program on a console of its own and reads the
// screen back.
#include "cli_run.h"
#include "image/image_layout.h"

using namespace brenvola;

namespace {

// Blanks at the ends of lines cut, as a screen row holds no trailing blanks.
std::vector<std::string> TrimmedLines(const std::string& text) {
    std::vector<std::string> lines = Lines(text);
    for (std::string& line : lines) {
        line.erase(line.find_last_not_of(' ') + 1);
    }
    return lines;
}

ImageBytes AccentedImage() {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "srv.example");
    PutText(image, Address::Port0, "5000");
    PutText(image, Address::User, "Jo\xE3o");
    image[Address::Pgm] = 1;
    return image;
}

TEST_F(CliTest, ConsoleShowsTheTextAFileGets) {
    WriteFileBytes("card.e2p", AccentedImage());
    // show's table: "Usuário", "João", "Retenção"; diff's header: the paths.
    const std::vector<std::vector<std::string>> commands = {
        {"show", "card.e2p"},
        {"show", "--json", "card.e2p"},
        {"diff", "card.e2p",
         "Cart\xC3\xB5"
         "es\\..\\card.e2p"},
    };
    for (const std::vector<std::string>& args : commands) {
        SCOPED_TRACE(args.back());
        const CliResult toFile = RunCli(args);
        const CliResult onConsole = RunCliThrough(BRENVOLA_CONSOLE_SCREEN, args);
        EXPECT_EQ(onConsole.status, toFile.status);
        EXPECT_EQ(onConsole.err, "") << "the console's code page was left changed";
        EXPECT_EQ(TrimmedLines(onConsole.out), TrimmedLines(toFile.out)) << onConsole.out;
    }
    const CliResult shown = RunCliThrough(BRENVOLA_CONSOLE_SCREEN, {"show", "card.e2p"});
    for (const char* word : {"Usu\xC3\xA1rio", "Jo\xC3\xA3o", "Reten\xC3\xA7\xC3\xA3o"}) {
        EXPECT_NE(shown.out.find(word), std::string::npos) << word << " in\n" << shown.out;
    }
}

TEST_F(CliTest, ConsoleShowsAnAccentedMessageWhole) {
    const CliResult run = RunCliThrough(BRENVOLA_CONSOLE_SCREEN, {"show", "Cart\xC3\xB5"
                                                                          "es\\Jo\xC3\xA3o.e2p"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "") << "the console's code page was left changed";
    EXPECT_EQ(Lines(run.out), std::vector<std::string>{"brenvola-image: Cart\xC3\xB5"
                                                       "es\\Jo\xC3\xA3o.e2p: "
                                                       "No such file or directory"});
}

// The console is the user's: its code page stays as it was while the
// program runs, here while set waits for its profile on standard input.
TEST_F(CliTest, ConsoleCodePageIsLeftAlone) {
    WriteFileBytes("card.e2p", AccentedImage());
    const CliResult run =
        RunCliThrough(BRENVOLA_CONSOLE_SCREEN, {"set", "--profile", "-", "card.e2p"});
    EXPECT_EQ(run.status, 2); // an empty profile
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(ReadFileBytes("card.e2p") == AccentedImage());
}

} // namespace
