// brenvola-image set writes the image the window writes when the same values
// are typed into its fields and saved: both are wired to the same setting
// rules (their own cases are in tests/image/setting_rules_test.cpp), so one
// case per rule shows the wiring. The window runs offscreen through its real
// widgets; the program runs as built.
#include <QCheckBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "cli_run.h"
#include "image/image_layout.h"
#include "image/setting_shown.h"
#include "image_bytes.h"
#include "window_fixture.h"

using namespace brenvola;

namespace {

// One field as a user fills it: the window's text, or the item's caption.
struct Entry {
    const char* setting;
    std::string typed; // UTF-8
};

struct EquivalenceCase {
    const char* name;
    std::vector<Entry> entries;
    int mode = -1; // direct mode ticked (1) or not (0); -1 leaves it
    // The hidden PIN and band, which only the image can carry into the window.
    const char* pin = nullptr;
    int band = -1;
};

ImageBytes StartImage() {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "srv.example");
    PutText(image, Address::Port0, "5000");
    PutText(image, Address::Dns, "10.0.0.53");
    return image;
}

// The window with a way to fill each setting's field as a user does.
class EnteringWindow : public WindowTest {
protected:
    // The control a user fills for a setting: a field or a list.
    QWidget* Control(const std::string& setting) {
        const std::optional<SettingId> id = FindSetting(setting);
        if (!id) {
            ADD_FAILURE() << setting << " is no setting";
            return nullptr;
        }
        QWidget* control = form().settingControl(*id);
        return qobject_cast<TEdit*>(control) || qobject_cast<TComboBox*>(control) ? control
                                                                                  : nullptr;
    }

    // Types the entry and leaves the field, so that its exit rule runs.
    void Enter(const Entry& entry) {
        QWidget* control = Control(entry.setting);
        ASSERT_NE(control, nullptr);
        if (auto* list = qobject_cast<TComboBox*>(control)) {
            EnsureActive();
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            Type(list, QString::fromUtf8(entry.typed));
            ASSERT_GE(list->itemIndex(), 0) << entry.typed << " selects no item";
        } else {
            auto* edit = qobject_cast<TEdit*>(control);
            ClearField(edit);
            Type(edit, QString::fromUtf8(entry.typed));
            ASSERT_EQ(edit->text().toStdString(), entry.typed) << entry.setting;
        }
        LeaveWithTab();
    }
};

class WindowEquivalence : public EnteringWindow,
                          public testing::WithParamInterface<EquivalenceCase> {};

// The settings a case gives otherwise than by typing: the direct-mode box is
// clicked, the hidden PIN and band come with the image.
const char* const NotTyped[] = {"Mode", "Pin", "Band"};

// Every other setting has a field or a list, which the cases type into.
TEST_F(EnteringWindow, EverySettingIsTypedOrCarriedOtherwise) {
    Open(ErasedImage());
    for (const SettingLayout& row : ImageLayout) {
        if (std::find_if(std::begin(NotTyped), std::end(NotTyped), [&row](const char* name) {
                return std::string(name) == row.name;
            }) == std::end(NotTyped)) {
            EXPECT_NE(Control(row.name), nullptr)
                << row.name << " has no field or list to type into: give it its row in "
                << "Controls (window/visual_design.cpp), or, when the cases give it otherwise, "
                << "add it to NotTyped (tests/cli_window/cli_window_equivalence_test.cpp)";
        }
    }
}

TEST_P(WindowEquivalence, SetWritesWhatTheWindowSaves) {
    const EquivalenceCase& c = GetParam();
    ImageBytes start = StartImage();

    // The program, on a copy of the image.
    std::vector<std::string> args = {"set"};
    for (const Entry& entry : c.entries) {
        args.insert(args.end(), {"-s", std::string(entry.setting) + "=" + entry.typed});
    }
    if (c.mode >= 0) {
        args.insert(args.end(), {"-s", c.mode ? "Mode=on" : "Mode=off"});
    }
    if (c.pin != nullptr) {
        args.insert(args.end(), {"-s", std::string("Pin=") + c.pin});
    }
    if (c.band >= 0) {
        args.insert(args.end(), {"-s", "Band=" + std::to_string(c.band)});
    }
    // With nothing to change, an empty profile: the save of what was loaded.
    const bool nothing = args.size() == 1;
    if (nothing) {
        args.insert(args.end(), {"--profile", "-"});
    }
    args.push_back("copy.e2p");
    {
        std::ofstream copy("copy.e2p", std::ios::binary);
        copy.write(reinterpret_cast<const char*>(start.data()), start.size());
    }
    const CliResult run = RunCli(args, nothing ? "{}" : "");
    ASSERT_EQ(run.status, 0) << run.err;

    // The window: the hidden PIN and band come with the image it loads.
    if (c.pin != nullptr) {
        PutText(start, Address::Pin, c.pin);
    }
    if (c.band >= 0) {
        start[Address::Band] = static_cast<std::uint8_t>(c.band);
    }
    Open(start);
    for (const Entry& entry : c.entries) {
        Enter(entry);
    }
    if (c.mode >= 0 && form().CheckMode->isChecked() != (c.mode == 1)) {
        Click(form().CheckMode);
    }
    Click(form().ButtonSalvar);
    ASSERT_EQ(boxes_->texts(), QStringList{Shown::Saved});

    std::ifstream in("copy.e2p", std::ios::binary);
    const ImageBytes fromProgram{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
    const ImageBytes fromWindow = ReadImageFile();
    EXPECT_TRUE(fromProgram == fromWindow) << FirstDifference(fromWindow, fromProgram);
}

// clang-format off
const EquivalenceCase EquivalenceCases[] = {
    {"nothing changed", {}},
    {"pulse and inputs on closing, direct mode on",
     {{"Pgm", "Pulso"}, {"E1", "Evento ao fechar"}, {"E2", "Evento ao fechar"}}, 1},
    {"latch and inputs on opening, direct mode off",
     {{"Pgm", "Retenção"}, {"E1", "Evento ao abrir"}, {"E2", "Evento ao abrir"}}, 0},
    {"hidden PIN and band", {}, -1, "1234", 4},
    {"Windows-1252 accents",
     {{"User", "José"}, {"Senha", "ação€"}, {"Apn", "operadora.ç"}, {"Serv1", "srv-é.example"},
      {"Port1", "1"}}},
    {"port above 65535 capped", {{"Serv2", "c.example"}, {"Port2", "70000"}, {"Port0", "00080"}}},
    {"empty keep-alive and zero relay time", {{"Ilive", ""}, {"TempoPgm", "0"}}},
    {"largest keep-alive and relay time", {{"Ilive", "99"}, {"TempoPgm", "999"}}},
    {"empty DNS gets the default", {{"Dns", ""}}},
    {"every text at its length",
     {{"Serv3", std::string(40, 'x')}, {"Port3", "65535"}, {"User", std::string(15, 'u')},
      {"Senha", std::string(15, 's')}, {"Apn", std::string(30, 'a')}, {"Dns", "255.255.255.255"}}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, WindowEquivalence, testing::ValuesIn(EquivalenceCases),
                         NamedCase());

} // namespace
