// Saving: the entries are checked, problems are listed together in one box,
// and a valid configuration replaces the whole image file.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "image/image_layout.h"
#include "image_bytes.h"
#include "saved_image.h"
#include "shell/shell.h"
#include "window_fixture.h"
#include "written_texts.h"

using namespace brenvola;

namespace {

const std::string DefaultDns = Written::DefaultDns;

// The image the save tests start from: server 1 given, the rest erased.
ImageBytes ServerOneImage() {
    // PutText adds the zero byte, so "srv.example" fills addresses 0 to 11 and "5000" fills 164 to
    // 168; the bytes around them stay as ErasedImage gives them.
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "srv.example");
    PutText(image, Address::Port0, "5000");
    return image;
}

// What saving ServerOneImage unchanged stores.
SavedSettings ServerOneSaved() {
    // Fields not set here keep the defaults of SavedSettings, so those have to equal what the
    // window stores for an erased setting.
    SavedSettings s;
    s.serv[0] = "srv.example";
    s.port[0] = "5000";
    s.dns = DefaultDns;
    return s;
}

class SaveTest : public WindowTest {
protected:
    // n runs from 0 to 3 and is not checked. The messages count from 1, so a half given Server(0)
    // is expected as ServerIncomplete(1).
    TEdit* Server(int n) {
        TEdit* all[] = {form().EditServ0, form().EditServ1, form().EditServ2, form().EditServ3};
        return all[n];
    }
    TEdit* Port(int n) {
        TEdit* all[] = {form().EditPort0, form().EditPort1, form().EditPort2, form().EditPort3};
        return all[n];
    }
    void ClickSave() { Click(form().ButtonSalvar); }
    // Expects the saved message to be the only box recorded, so a test whose earlier steps brought
    // up a box has to call boxes_->clear() before the save. The file is then compared as a whole
    // with the image built from settings, and the window must not have asked to close.
    void ExpectSaved(const SavedSettings& settings) {
        EXPECT_EQ(boxes_->texts(), QStringList{Shown::Saved});
        const ImageBytes expected = ImageOf(settings);
        const ImageBytes actual = ReadImageFile();
        // Compared through EXPECT_TRUE so that a failure names the first differing byte instead of
        // printing two whole images.
        EXPECT_TRUE(actual == expected) << FirstDifference(expected, actual);
        EXPECT_FALSE(CloseRequested());
    }
};

struct ServerCase {
    const char* name;
    const char* serv[4];
    const char* port[4];
    QString problems; // empty: the save goes through
};

TEST_F(SaveTest, ServerChecks) {
    // An address of blanks counts as given: alone it makes server 1 incomplete rather than
    // missing, and beside a port it passes. Several problems are joined in server order into one
    // text, so "servers 1 and 3 half given" expects a single box holding both messages.
    const ServerCase cases[] = {
        {"nothing given", {"", "", "", ""}, {"", "", "", ""}, Shown::Server1Required},
        {"server 1 port only", {"", "", "", ""}, {"80", "", "", ""}, Shown::ServerIncomplete(1)},
        {"server 1 address only",
         {"a.example", "", "", ""},
         {"", "", "", ""},
         Shown::ServerIncomplete(1)},
        {"server 1 blank address",
         {"   ", "", "", ""},
         {"", "", "", ""},
         Shown::ServerIncomplete(1)},
        {"server 2 port only",
         {"a.example", "", "", ""},
         {"80", "81", "", ""},
         Shown::ServerIncomplete(2)},
        {"servers 1 and 3 half given",
         {"a.example", "", "", ""},
         {"", "", "83", ""},
         Shown::ServerIncomplete(1) + Shown::ServerIncomplete(3)},
        {"server 1 missing, 2 and 4 half given",
         {"", "b.example", "", ""},
         {"", "", "", "84"},
         Shown::Server1Required + Shown::ServerIncomplete(2) + Shown::ServerIncomplete(4)},
        {"everything half given",
         {"a", "", "c", ""},
         {"", "81", "", "84"},
         Shown::ServerIncomplete(1) + Shown::ServerIncomplete(2) + Shown::ServerIncomplete(3) +
             Shown::ServerIncomplete(4)},
        {"server 1 alone", {"a.example", "", "", ""}, {"80", "", "", ""}, ""},
        {"all four", {"a", "b", "c", "d"}, {"1", "2", "3", "65535"}, ""},
        {"blank address with a port", {"a", " ", "", ""}, {"1", "2", "", ""}, ""},
    };
    for (const ServerCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(ErasedImage());
        // The watcher keeps adding to its list until it is cleared; a case has to start from an
        // empty one because texts() is compared with a single entry.
        boxes_->clear();
        for (int n = 0; n < 4; ++n) {
            Type(Server(n), c.serv[n]);
            Type(Port(n), c.port[n]);
        }
        ClickSave();
        if (c.problems.isEmpty()) {
            SavedSettings expected;
            expected.dns = DefaultDns;
            for (int n = 0; n < 4; ++n) {
                // The stored text has to be what was typed, so a valid case needs ports that
                // leaving the field does not change; 65535 is the highest that passes uncapped.
                expected.serv[n] = c.serv[n];
                expected.port[n] = c.port[n];
            }
            ExpectSaved(expected);
        } else {
            EXPECT_EQ(boxes_->texts(), QStringList{c.problems});
            ASSERT_EQ(boxes_->seen().size(), 1u);
            EXPECT_EQ(boxes_->seen()[0].title, "Brenvola");
            EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::NoIcon);
            EXPECT_EQ(ReadImageFile(), ErasedImage()) << "a refused save writes nothing";
        }
    }
}

// A refusal leaves the window open with its entries in place: only the missing port is typed
// before the second click, and the file must equal that of a save accepted at once.
TEST_F(SaveTest, RefusedSaveCanBeRepeatedOnceCorrected) {
    Open(ErasedImage());
    Type(Server(0), "srv.example");
    ClickSave();
    EXPECT_EQ(boxes_->texts(), QStringList{Shown::ServerIncomplete(1)});
    boxes_->clear();
    Type(Port(0), "5000");
    ClickSave();
    ExpectSaved(ServerOneSaved());
}

// The default goes into the field although the checks refuse the save, and it stays there; the
// file is untouched.
TEST_F(SaveTest, EmptyDnsIsFilledEvenWhenTheSaveIsRefused) {
    Open(ErasedImage());
    ClearField(form().EditDns);
    ASSERT_EQ(form().EditDns->text(), "");
    ClickSave();
    EXPECT_EQ(boxes_->texts(), QStringList{Shown::Server1Required});
    EXPECT_EQ(form().EditDns->text(), QString::fromLatin1(Written::DefaultDns));
    EXPECT_EQ(ReadImageFile(), ErasedImage());
}

TEST_F(SaveTest, EmptyDnsIsStoredAsTheDefault) {
    ImageBytes image = ServerOneImage();
    // An empty text is a lone zero byte at address 188. That differs from an erased setting, whose
    // bytes are 0xFF, so it has to be written explicitly.
    PutText(image, Address::Dns, "");
    Open(image);
    ASSERT_EQ(form().EditDns->text(), "") << "an empty stored DNS shows as empty";
    ClickSave();
    ExpectSaved(ServerOneSaved());
    EXPECT_EQ(form().EditDns->text(), QString::fromLatin1(Written::DefaultDns));
}

// The box's state is what is stored, whether clicked or as loaded; which
// bytes load as ticked is the decoder's table.
TEST_F(SaveTest, DirectModeIsStoredAsCharacterOneOrZero) {
    struct ModeCase {
        std::uint8_t loaded;
        bool click;
        std::uint8_t stored;
    };
    // Both loaded states run with and without a click. Loaded as 0x31 the box is ticked; one click
    // clears it and 0x30 is stored.
    const ModeCase cases[] = {
        {0x31, false, 0x31},
        {0x31, true, 0x30},
        {0x30, false, 0x30},
        {0x30, true, 0x31},
    };
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << int(c.loaded) << " click " << c.click);
        ImageBytes image = ServerOneImage();
        image[Address::Mode] = c.loaded;
        Open(image);
        boxes_->clear();
        if (c.click) {
            Click(form().CheckMode);
        }
        ClickSave();
        SavedSettings expected = ServerOneSaved();
        expected.mode = c.stored;
        ExpectSaved(expected);
    }
}

// A text typed into a list that begins none of its items selects nothing,
// which is stored as 0xFF (that it loads back as the first item is the
// decoder's table).
TEST_F(SaveTest, ListWithoutSelectionIsStoredAsFF) {
    ImageBytes image = ServerOneImage();
    image[Address::Pgm] = 1;
    image[Address::E1] = 1;
    Open(image);
    for (TComboBox* list : {form().ComboBoxPgm, form().ComboBoxE1}) {
        list->setFocus(Qt::TabFocusReason);
        // Ctrl+A selects the text in the list, so the typed letters replace it instead of being
        // added to it.
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(list, "zz");
        ASSERT_EQ(list->itemIndex(), -1);
    }
    // Item 1, loaded above, hides the relay time, as the full edit test shows; losing the
    // selection has to bring the field back.
    EXPECT_TRUE(form().EditTempoPgm->isVisible());
    ClickSave();
    SavedSettings expected = ServerOneSaved();
    expected.pgm = 0xFF;
    expected.e1 = 0xFF;
    ExpectSaved(expected);
}

// PIN and band have no visible control; they go back as they were loaded.
TEST_F(SaveTest, HiddenPinAndBandGoBackAsLoaded) {
    struct HiddenCase {
        std::string pinBytes;
        std::uint8_t bandByte;
        std::string pinSaved;
        std::uint8_t bandSaved;
    };
    // The explicit lengths keep the zero bytes inside the strings. The PIN takes five bytes, 204
    // to 208, so "12345" leaves no room for its zero byte and comes back empty, while in "99" what
    // follows the zero byte is dropped. Bands 7 and 0xFF name no item and are saved as 0.
    const HiddenCase cases[] = {
        {std::string("1234\0", 5), 3, "1234", 3},
        {std::string("\0", 1), 4, "", 4},
        {"12345", 7, "", 0},
        {std::string("99\0\xAA\xBB", 5), 0xFF, "99", 0},
    };
    for (const HiddenCase& c : cases) {
        SCOPED_TRACE(c.pinSaved);
        ImageBytes image = ServerOneImage();
        PutBytes(image, Address::Pin, c.pinBytes);
        image[Address::Band] = c.bandByte;
        Open(image);
        boxes_->clear();
        EXPECT_FALSE(form().EditPin->isVisible());
        EXPECT_FALSE(form().ComboBoxBand->isVisible());
        ClickSave();
        SavedSettings expected = ServerOneSaved();
        expected.pin = c.pinSaved;
        expected.band = c.bandSaved;
        ExpectSaved(expected);
    }
}

// Whatever the file held outside the settings, a save leaves 0xFF there and
// after each text's zero byte.
TEST_F(SaveTest, SaveRebuildsTheWholeImageFromErased) {
    // The filler 0x55 is neither erased nor zero, so a byte carried over from the old file would
    // show in the comparison. In the settings it gives texts without a zero byte and values out of
    // range, such as 0x5555 = 21845 for the keep-alive, and these load as the defaults that
    // ServerOneSaved expects.
    ImageBytes image(2048, 0x55);
    PutText(image, Address::Serv0, "srv.example");
    PutText(image, Address::Port0, "5000");
    PutText(image, Address::Dns, "1.2.3.4");
    Open(image);
    ClickSave();
    SavedSettings expected = ServerOneSaved();
    expected.dns = "1.2.3.4";
    ExpectSaved(expected);
}

// Everything edited through the window, saved, and seen again after a
// restart.
TEST_F(SaveTest, FullEditIsStoredByteForByteAndComesBack) {
    Open(nullptr);
    // The longest address that fits: server 1 has the 41 bytes 0 to 40, and the last one is kept
    // for the zero byte.
    const QString longServer(40, 'w');
    Type(Server(0), longServer);
    Type(Port(0), "8080");
    Type(Server(1), "backup.example");
    Type(Port(1), "70000"); // capped when left
    Type(Server(3), "x");
    Type(Port(3), "00021");
    Replace(form().EditDns, "10.1.2.3");
    Type(form().EditUser, "user");
    Type(form().EditSenha, "p4ss");
    PasteReplacing(form().EditApn, QStringLiteral(u"Ação€Ω.net"));
    Replace(form().EditIlive, "45");
    // Typed before the relay list is changed, because the item chosen there hides this field.
    Replace(form().EditTempoPgm, "300");
    form().ComboBoxPgm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().ComboBoxPgm, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form().ComboBoxPgm, "ret");
    ASSERT_FALSE(form().EditTempoPgm->isVisible());
    form().ComboBoxE2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form().ComboBoxE2, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form().ComboBoxE2, "evento ao a");
    Click(form().CheckMode);
    ClickSave();

    // Server 3, PIN, band and E1 were not touched and are not set here, so the comparison also
    // covers the defaults they are stored with.
    SavedSettings expected;
    expected.serv[0] = longServer.toStdString();
    expected.port[0] = "8080";
    expected.serv[1] = "backup.example";
    expected.port[1] = "65535";
    expected.serv[3] = "x";
    expected.port[3] = "00021";
    expected.dns = "10.1.2.3";
    expected.user = "user";
    expected.senha = "p4ss";
    // One byte is stored for each character: ç is E7, ã is E3 and the euro sign is 80, as in
    // Windows-1252. Ω has no code there and becomes a question mark, which is also what the
    // restarted window shows.
    expected.apn = "A\xE7\xE3o\x80?.net";
    expected.ilive = 45;
    expected.tempoPgm = 300; // parsed although hidden
    expected.pgm = 1;
    expected.e2 = 1;
    expected.mode = 0x31;
    ExpectSaved(expected);
    const ImageBytes file = ReadImageFile();
    ASSERT_EQ(file.size(), 2048u);
    EXPECT_EQ(file[Address::Serv0 + 40], 0x00);
    EXPECT_EQ(file[Address::Ilive], 0x00);
    EXPECT_EQ(file[Address::Ilive + 1], 45);
    // Numbers go in high byte first: 300 is 0x012C, so 0x01 lies at address 259 and 0x2C at 260.
    EXPECT_EQ(file[Address::TempoPgm], 0x01);
    EXPECT_EQ(file[Address::TempoPgm + 1], 0x2C);

    TFormVisual& restarted = Reopen();
    EXPECT_EQ(restarted.EditServ0->text(), longServer);
    EXPECT_EQ(restarted.EditPort1->text(), "65535");
    EXPECT_EQ(restarted.EditPort3->text(), "00021");
    EXPECT_EQ(restarted.EditApn->text(), QStringLiteral(u"Ação€?.net"));
    EXPECT_EQ(restarted.EditIlive->text(), "45");
    EXPECT_EQ(restarted.EditTempoPgm->text(), "300");
    EXPECT_EQ(restarted.ComboBoxPgm->itemIndex(), 1);
    EXPECT_FALSE(restarted.EditTempoPgm->isVisible());
    EXPECT_EQ(restarted.ComboBoxE1->itemIndex(), 0);
    EXPECT_EQ(restarted.ComboBoxE2->itemIndex(), 1);
    EXPECT_TRUE(restarted.CheckMode->isChecked());
}

// The click that leaves a port field runs its rule before the save reads it.
TEST_F(SaveTest, PortLeftByClickingSaveIsCappedFirst) {
    Open(ErasedImage());
    Type(Server(0), "srv.example");
    Type(Port(0), "99999");
    // Still above the limit: the cap waits until the focus leaves the field, and the click on the
    // save button is what takes it away.
    ASSERT_EQ(form().EditPort0->text(), "99999");
    QString portWhenSaved;
    boxes_->setWhileOpen([&](QMessageBox&) { portWhenSaved = form().EditPort0->text(); });
    ClickSave();
    EXPECT_EQ(portWhenSaved, "65535") << "capped before the save's message";
    SavedSettings expected = ServerOneSaved();
    expected.port[0] = "65535";
    ExpectSaved(expected);
    EXPECT_EQ(form().EditPort0->text(), "65535");
}

// A numeric field that is not a number ends the click with the conversion
// error; the relay time is read first, so it is the one reported when both
// are bad. Nothing is written and no other box appears.
TEST_F(SaveTest, NumericFieldThatIsNotANumberStopsTheSave) {
    struct BadCase {
        const char* keepAlive;
        const char* relayTime;
        const char* reported;
    };
    const BadCase cases[] = {{"ab", "5", "ab"}, {"30", "q1", "q1"}, {"ab", "zz", "zz"}};
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.reported);
        ImageBytes image = ErasedImage();
        // Server 1 and the DNS are both left empty on purpose: if the checks ran, Server1Required
        // would appear, and if the DNS rule ran, the field would be filled.
        PutText(image, Address::Dns, "");
        Open(image);
        PasteReplacing(form().EditIlive, c.keepAlive);
        PasteReplacing(form().EditTempoPgm, c.relayTime);
        LeaveWithTab();
        // Drops whatever leaving the fields may have brought up, so that only boxes from the click
        // are looked at.
        boxes_->clear();
        ClickSave();
        ASSERT_FALSE(boxes_->seen().empty());
        EXPECT_EQ(boxes_->texts().last(), Shown::NotAnInteger(c.reported));
        EXPECT_FALSE(boxes_->texts().contains(Shown::Saved));
        EXPECT_FALSE(boxes_->texts().contains(Shown::Server1Required))
            << "the checks do not run after a failed conversion";
        EXPECT_EQ(form().EditDns->text(), "") << "nor does the empty-DNS rule";
        EXPECT_EQ(ReadImageFile(), image);
    }
}

// Writing the file fails after a good load. Both fixtures fail for root too:
// /dev/full is a device, not an image file, and a directory cannot be opened
// for writing; both are refused at the open.
TEST_F(SaveTest, FailedSaveShowsOneFileMessageAndEndsTheProgram) {
    const char* const fixtures[] = {"symbolic link to /dev/full", "directory"};
    for (const char* fixture : fixtures) {
        SCOPED_TRACE(fixture);
        Open(ServerOneImage());
        boxes_->clear();
        ASSERT_TRUE(QFile::remove("BRENVOLA.E2P"));
        if (std::string(fixture) == "directory") {
            ASSERT_TRUE(QDir().mkdir("BRENVOLA.E2P"));
        } else {
            ASSERT_TRUE(QFile::link("/dev/full", "BRENVOLA.E2P"));
        }
        ClickSave();
        ASSERT_EQ(boxes_->seen().size(), 1u) << boxes_->texts().join("|").toStdString();
        EXPECT_TRUE(Shown::IsFileMessage(boxes_->seen()[0].text))
            << boxes_->seen()[0].text.toStdString();
        EXPECT_EQ(boxes_->seen()[0].title, "Brenvola");
        EXPECT_TRUE(WaitForClose());
        // Counted again after the close, since the wait runs the event loop and a second message
        // could have come up in it.
        EXPECT_EQ(boxes_->seen().size(), 1u);
        // One of these removes the link or the directory and the other then fails without effect.
        // Removing a link does not touch its target, and the path has to be free before the next
        // Open writes an image there.
        QFile::remove("BRENVOLA.E2P");
        QDir().rmdir("BRENVOLA.E2P");
    }
}

TEST_F(SaveTest, ClosingWithoutSavingLeavesTheImage) {
    const ImageBytes image = ServerOneImage();
    Open(image);
    Replace(form().EditServ0, "changed.example");
    Replace(form().EditIlive, "33");
    form().close();
    // form_ reads as null once the window has been destroyed, so a hidden window and a deleted one
    // both pass.
    EXPECT_FALSE(form_ && form_->isVisible());
    EXPECT_TRUE(boxes_->seen().empty());
    EXPECT_EQ(ReadImageFile(), image);
}

} // namespace
