// Each row's result at a glance: a tint of the palette, an icon and a mark
// of its own, readable on a light and on a dark palette; the line that
// counts this run; the sound at each card's end.
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QtTest/QTest>
#include <cmath>
#include <map>

#include "device_memory_map.h"
#include "image_bytes.h"
#include "series/card_rows.h"
#include "series/result_delegate.h"
#include "series_fixture.h"

using namespace brenvola;

namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(QColor color) {
    // Scales an 8-bit channel to 0..1 and undoes the sRGB curve, so that the weighted sum below
    // adds linear light: 0 stays 0 and 255 becomes 1, which puts black at luminance 0 and white at
    // 1.
    const auto channel = [](double value) {
        value /= 255.0;
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green()) +
           0.0722 * channel(color.blue());
}

// The order of the two colours does not matter, as the lighter one is always divided by the
// darker. The 0.05 keeps the divisor above zero: black and white give 1.05 / 0.05 = 21, two equal
// colours give 1.
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A dark desktop's palette, as a dark theme gives it.
QPalette DarkPalette() {
    // Roles not set here keep the default palette's colours. Without a group named, setColor sets
    // the role for the active, inactive and disabled groups alike, so the lookups by
    // QPalette::Active below find these values.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2b));
    dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    dark.setColor(QPalette::AlternateBase, QColor(0x26, 0x26, 0x26));
    dark.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// The rows' results, and what each must look like: its mark, whether its
// cell is tinted.
struct Look {
    // Also the name of the card's folder, by which ResultOf finds the row again, so no two entries
    // may share one.
    const char* name;
    RowResultKind kind;
    bool noCard; // the reader holds no card
    // UTF-8. An empty mark stands for a row with nothing to tell, which must have neither tint nor
    // icon.
    const char* mark;
};

// The last two entries share the kind None and differ only in the card's state, so the mark of an
// empty reader has to come from that state and not from the result.
const Look Looks[] = {
    {"done", RowResultKind::Done, false, "✓"},
    {"failed", RowResultKind::Failed, false, "✗"},
    {"waiting", RowResultKind::Waiting, false, "?"},
    {"writing", RowResultKind::Writing, false, "→"},
    {"changed", RowResultKind::Changed, false, "↻"},
    {"pulled", RowResultKind::Pulled, false, "⚠"},
    {"no_card", RowResultKind::None, true, "∅"},
    {"nothing_yet", RowResultKind::None, false, ""},
};

class SeriesResultSigns : public SeriesTest {
protected:
    void TearDown() override {
        // The palette belongs to the whole application and outlives the window, so a test that
        // ends on the dark one would hand it to the next test in this process.
        QApplication::setPalette(QPalette());
        SeriesTest::TearDown();
    }

    // One card per look, its row set to it.
    void ShowEveryLook() {
        Open();
        for (const Look& look : Looks) {
            const std::string card = MakeCard(look.name, ErasedImage());
            AddCard(card);
            ASSERT_TRUE(WaitUntilRead(card));
            // Sets the result straight in the model, without a write, so that passing states such
            // as Writing hold still while they are looked at.
            window().cardRows->Edit(window().RowOf(card), [&](CardRow& row) {
                row.resultKind = look.kind;
                // None leaves the words empty, which lets the no_card row check a mark that stands
                // alone; the others read like "resultado done".
                row.result = look.kind == RowResultKind::None
                                 ? QString()
                                 : QStringLiteral("resultado %1").arg(look.name);
                if (look.noCard) {
                    row.card.state.kind = CardStateKind::NoCard;
                }
            });
        }
    }

    QModelIndex ResultOf(const Look& look) {
        // Looked up by path each time, so the rows need not stand in the order of Looks.
        return window().cardRows->index(window().RowOf(folder_->path() + "/" + look.name),
                                        SeriesWindow::ResultColumn);
    }

    // The cell's background as painted, away from its icon and words.
    QColor PaintedBackground(const QImage& picture, const Look& look) {
        // visualRect gives viewport coordinates, so the picture must be a grab of the viewport,
        // not of the whole table. The pixel taken is one in from the cell's top right corner.
        const QRect cell = window().cardTable->visualRect(ResultOf(look));
        return picture.pixelColor(cell.right() - 1, cell.top() + 1);
    }

    // Every look in turn: tinted or not, its own icon and mark, its words
    // readable on its tint.
    void ExpectEveryLookTold(const char* paletteName) {
        // A selected row would be painted in the highlight colour, which would hide its tint.
        window().cardTable->clearSelection();
        window().cardTable->viewport()->update();
        QCoreApplication::processEvents();
        const QImage picture = window().cardTable->viewport()->grab().toImage();
        const QPalette palette = window().cardTable->palette();
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        const QColor text = palette.color(QPalette::Active, QPalette::Text);
        // From each tint painted to the look that has it. It starts empty on each call, so tints
        // must differ within one palette but may recur in the other.
        std::map<QRgb, const char*> tints;
        for (const Look& look : Looks) {
            SCOPED_TRACE(std::string(paletteName) + " palette, " + look.name);
            const QModelIndex cell = ResultOf(look);
            const QColor painted = PaintedBackground(picture, look);
            const QString words = cell.data(Qt::DisplayRole).toString();
            const QIcon icon = cell.data(Qt::DecorationRole).value<QIcon>();
            // Only "nothing_yet" comes this way; contrast, distinct tint and icon are asked of the
            // rows with a mark.
            if (*look.mark == '\0') {
                EXPECT_EQ(painted, base) << "a row with nothing to tell is not tinted";
                EXPECT_TRUE(icon.isNull());
                EXPECT_EQ(ResultDelegate::ShownText(cell), words);
                continue;
            }
            EXPECT_NE(painted, base) << "not tinted";
            EXPECT_GE(Contrast(painted, text), 4.5)
                << "words hard to read on " << painted.name().toStdString();
            // emplace refuses a colour already in the map, and the message then names the look
            // that took it first.
            EXPECT_TRUE(tints.emplace(painted.rgb(), look.name).second)
                << "tinted as " << tints[painted.rgb()];
            ASSERT_FALSE(icon.isNull()) << "no icon";
            // QIcon has no comparison of its own, so icons are compared as the pictures they
            // render at 16 by 16.
            const QImage iconPicture = icon.pixmap(16, 16).toImage();
            for (const Look& other : Looks) {
                const QIcon otherIcon = ResultOf(other).data(Qt::DecorationRole).value<QIcon>();
                // Compares pointers, not text: both looks come from the same table, so equal
                // pointers mean the same entry.
                if (other.name != look.name && !otherIcon.isNull()) {
                    EXPECT_NE(otherIcon.pixmap(16, 16).toImage(), iconPicture)
                        << "the same icon as " << other.name;
                }
            }
            const QString mark = QString::fromUtf8(look.mark);
            // With words the cell reads "✓ resultado done"; without them the mark stands alone,
            // with no space after it.
            EXPECT_EQ(ResultDelegate::ShownText(cell),
                      words.isEmpty() ? mark : mark + QLatin1Char(' ') + words);
        }
    }
};

} // namespace

TEST_F(SeriesResultSigns, EachResultHasItsTintIconAndMarkReadableOnALightAndADarkPalette) {
    ShowEveryLook();
    ExpectEveryLookTold("light");

    // The window stays open with the same rows, so this also checks that a change of palette while
    // it runs reaches tints and icons.
    QApplication::setPalette(DarkPalette());
    QCoreApplication::processEvents();
    ExpectEveryLookTold("dark");
    // A dark palette stays dark: no tint glares.
    const QImage picture = window().cardTable->viewport()->grab().toImage();
    for (const Look& look : Looks) {
        // For scale, the dark palette's base, 0x1e in each channel, has a luminance of about
        // 0.013. The untinted row is held to the limit too.
        EXPECT_LT(Luminance(PaintedBackground(picture, look)), 0.1) << look.name;
    }
}

// A line telling of a problem is red and readable on the window, whatever the
// palette: as painted, not only as set.
TEST_F(SeriesResultSigns, AProblemLineIsRedAndReadableOnALightAndADarkPalette) {
    Open();
    ChooseProfile(WriteProfile("quebrado.json", "{\"Serv0\": "));
    QLabel* line = window().profileProblem;
    ASSERT_TRUE(line->isVisible()) << "a broken profile told nothing";
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark palette" : "light palette");
        QApplication::setPalette(dark ? DarkPalette() : QPalette());
        QCoreApplication::processEvents();
        const QColor window = line->palette().color(QPalette::Window);
        const QImage picture = line->grab().toImage();
        // Smoothed letters have edge pixels mixed with the background, so the pixel that contrasts
        // most is the nearest to the text's real colour. If nothing is painted, it stays the
        // window's colour, with contrast 1, and the check below fails.
        QColor strongest = window;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QColor pixel = picture.pixelColor(x, y);
                if (Contrast(pixel, window) > Contrast(strongest, window)) {
                    strongest = pixel;
                }
            }
        }
        EXPECT_GE(Contrast(strongest, window), 4.5)
            << strongest.name().toStdString() << " on " << window.name().toStdString();
        const int hue = strongest.hsvHue();
        // Hue is a circle with red at 0, so red lies at both ends of the range. A grey has hue -1,
        // which passes the first test, and only the saturation turns it down.
        EXPECT_TRUE((hue <= 15 || hue >= 345) && strongest.hsvSaturationF() >= 0.35)
            << "not red: " << strongest.name().toStdString();
    }
}

namespace {

const char* const Profile = R"({"Serv0": "gprs.cliente.com.br", "Port0": "9000"})";

// Its server differs from the one in Profile, which is what makes the automatic mode hold this
// card for a confirmation.
ImageBytes AnotherCustomers() {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "outro.cliente.net");
    return image;
}

class SeriesRunCount : public SeriesTest {
protected:
    SeriesWindow& OpenHearing() {
        SeriesOptions options = FolderOptions();
        // Takes the place of the real player: the sounds are kept in the order they were asked
        // for.
        options.playSound = [this](CardSound sound) { heard_.push_back(sound); };
        return Open(std::move(options));
    }
    std::vector<CardSound> heard_;
};

} // namespace

TEST_F(SeriesRunCount, TheLineCountsTheRunsCardsAndEachEndIsHeardUnlessTheSoundIsOff) {
    OpenHearing();
    EXPECT_EQ(window().runCountLine->text(), "0 gravados e conferidos");
    ChooseProfile(WriteProfile("perfil.json", Profile));
    const std::string first = MakeCard("primeiro", ErasedImage());
    const std::string second = MakeCard("segundo", ErasedImage());
    const std::string other = MakeCard("outro", AnotherCustomers());
    const std::string broken = MakeCard("quebrado", ImageBytes(1120, 'x'));
    for (const std::string& card : {first, second, other, broken}) {
        AddCard(card);
        ASSERT_TRUE(WaitUntilRead(card));
    }
    ASSERT_TRUE(window().soundCheck->isChecked()) << "the sound is on before the user chose";

    // The automatic mode writes the erased cards and holds the other one.
    Click(window().writeInsertedCheck);
    ASSERT_TRUE(WaitForResult(first, "gravado e conferido: pode retirar o cartão"))
        << Cell(first, SeriesWindow::ResultColumn).toStdString() << " / "
        << Cell(first, SeriesWindow::StateColumn).toStdString();
    ASSERT_TRUE(WaitForResult(second, "gravado e conferido: pode retirar o cartão"));
    ASSERT_TRUE(WaitForResult(other, "aguardando confirmação: clique em Gravar"));
    EXPECT_EQ(window().runCountLine->text(), "2 gravados e conferidos · 1 aguardando confirmação");
    // The automatic mode left the broken card out of the count, so its failure comes only from
    // this explicit write.
    WriteRow(broken);
    ASSERT_TRUE(WaitForResult(broken, "não gravado: não é uma imagem (1120 bytes)"));
    EXPECT_EQ(window().runCountLine->text(),
              "2 gravados e conferidos · 1 falhou · 1 aguardando confirmação");
    // Two cards written and one failed make three sounds; the card held for confirmation made
    // none.
    EXPECT_EQ(heard_,
              (std::vector<CardSound>{CardSound::Done, CardSound::Done, CardSound::Failed}));

    // With the sound off, a card written again counts, silently; the card
    // confirmed is no longer waiting.
    Click(window().soundCheck);
    // Set before the write, as the question comes up while the write is being asked for.
    AnswerEveryBoxWith("Gravar por cima");
    WriteRow(other);
    ASSERT_TRUE(WaitForResult(other, "gravado e conferido: pode retirar o cartão"));
    WriteRow(broken);
    // The row already shows this failure from the first try, so waiting for its result would end
    // at once; the count is what changes.
    ASSERT_TRUE(WaitUntil([&] { return window().runCountLine->text().contains("2 falharam"); }))
        << window().runCountLine->text().toStdString();
    // Failures count by attempt: the same card refused twice makes 2. The confirmed card moves
    // from waiting to written, 2 + 1 = 3.
    EXPECT_EQ(window().runCountLine->text(), "3 gravados e conferidos · 2 falharam");
    EXPECT_EQ(heard_.size(), 3u) << "a sound with the sound off";
}
