// The image watch ends the program once the image can no longer be read; the
// log button hands GPRSLOG.TXT to the desktop and shows nothing.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "image_bytes.h"
#include "log_request_recorder.h"
#include "shell/shell.h"
#include "window_fixture.h"

using namespace brenvola;

namespace {

const ImageBytes ServerOne = [] {
    ImageBytes image = ErasedImage();
    PutText(image, Address::Serv0, "srv.example");
    PutText(image, Address::Port0, "5000");
    return image;
}();

struct Removal {
    const char* name;
    void (*apply)();
};

const Removal Removals[] = {
    {"deleted", [] { QFile::remove("BRENVOLA.E2P"); }},
    {"renamed", [] { QFile::rename("BRENVOLA.E2P", "BRENVOLA.OLD"); }},
    {"truncated to nothing", [] { QFile::resize("BRENVOLA.E2P", 0); }},
    {"replaced by a directory",
     [] {
         QFile::remove("BRENVOLA.E2P");
         QDir().mkdir("BRENVOLA.E2P");
     }},
};

using WatchTest = WindowTest;

TEST_F(WatchTest, UnreadableImageClosesTheWindowSilently) {
    for (const Removal& removal : Removals) {
        SCOPED_TRACE(removal.name);
        Open(ServerOne);
        boxes_->clear();
        ASSERT_TRUE(form().isVisible());
        ASSERT_TRUE(form().TimerRemove->isActive());
        removal.apply();
        // The watch's own timer ends the first window; the others get their
        // tick at once instead of a second later.
        if (&removal != &Removals[0]) {
            QTimer::singleShot(0, form().TimerRemove, [this] {
                QMetaObject::invokeMethod(form().TimerRemove, "timeout");
            });
        }
        EXPECT_TRUE(WaitForClose());
        EXPECT_TRUE(boxes_->seen().empty()) << "the watch shows no message";
        QDir().rmdir("BRENVOLA.E2P");
        QFile::remove("BRENVOLA.OLD");
    }
}

// A first byte that can still be read is all the watch asks for.
TEST_F(WatchTest, ImageWithItsFirstByteKeepsTheWindowOpen) {
    Open(ServerOne);
    ASSERT_TRUE(QFile::resize("BRENVOLA.E2P", 1));
    ASSERT_TRUE(form().TimerRemove->isActive());
    // Two ticks of the watch, delivered now instead of waited for.
    for (int tick = 0; tick < 2; ++tick) {
        ASSERT_TRUE(QMetaObject::invokeMethod(form().TimerRemove, "timeout"));
    }
    EXPECT_FALSE(CloseRequested());
    EXPECT_TRUE(form().isVisible());
    EXPECT_TRUE(boxes_->seen().empty());
}

// Message boxes keep the watch ticking: the box closes without an answer and
// the program ends.
TEST_F(WatchTest, OpenMessageBoxClosesWhenTheImageGoes) {
    struct BoxCase {
        const char* name;
        ImageBytes image;
        QString text;
    };
    const BoxCase cases[] = {
        {"refused save", ErasedImage(), Shown::Server1Required},
        {"saved", ServerOne, Shown::Saved},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.image);
        boxes_->clear();
        boxes_->setAnswering(false);
        boxes_->setWhileOpen([](QMessageBox&) { QFile::remove("BRENVOLA.E2P"); });
        Click(form().ButtonSalvar); // returns once the box has closed
        boxes_->setWhileOpen(nullptr);
        boxes_->setAnswering(true);
        EXPECT_EQ(boxes_->texts(), QStringList{c.text});
        EXPECT_EQ(boxes_->forcedAnswers(), 0) << "the box waited for an answer";
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(WaitForClose());
        EXPECT_FALSE(QFile::exists("BRENVOLA.E2P")) << "nothing is written on the way out";
    }
}

using LogViewerTest = WindowTest;

TEST_F(LogViewerTest, EachClickAsksTheDesktopToOpenTheLog) {
    LogRequestRecorder desktop;
    Open(ServerOne);
    const QString before = form().EditServ0->text();
    for (int click = 0; click < 3; ++click) {
        Click(form().ButtonVerLog);
    }
    QTest::qWait(50);

    const QUrl expected = QUrl::fromLocalFile(QDir::current().absoluteFilePath("GPRSLOG.TXT"));
    ASSERT_EQ(desktop.requests().size(), 3);
    for (const QUrl& url : desktop.requests()) {
        EXPECT_EQ(url, expected);
    }
    EXPECT_TRUE(boxes_->seen().empty()) << "the log button shows nothing";
    EXPECT_FALSE(QFile::exists("GPRSLOG.TXT")) << "the log is never created";
    EXPECT_EQ(form().EditServ0->text(), before);
    EXPECT_FALSE(CloseRequested());
}

// With a log present the request is the same; the file is neither read nor
// changed.
TEST_F(LogViewerTest, ExistingLogIsLeftAlone) {
    {
        QFile log("GPRSLOG.TXT");
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write("line\r\n");
    }
    LogRequestRecorder desktop;
    Open(ServerOne);
    Click(form().ButtonVerLog);
    ASSERT_EQ(desktop.requests().size(), 1);
    EXPECT_EQ(desktop.requests()[0].toLocalFile(), QDir::current().absoluteFilePath("GPRSLOG.TXT"));
    QFile log("GPRSLOG.TXT");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), QByteArray("line\r\n"));
    EXPECT_TRUE(boxes_->seen().empty());
}

} // namespace
