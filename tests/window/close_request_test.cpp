// The close request with the real event loop: made in a handler, during the
// creation of the main window, and while a modal box is open.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/run_application.h"
#include "shell/shell.h"
#include "window_fixture.h"

using namespace brenvola;

namespace {

// Notes whether a widget was ever shown.
class ShowWatch : public QObject {
public:
    bool shown = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            shown = true;
        }
        return QObject::eventFilter(watched, event);
    }
};

class CloseRequestTest : public WindowTest {
protected:
    // Runs the start-up sequence around the window that `create` makes. A
    // watchdog ends a run that would otherwise never end.
    int run(const std::function<QWidget*()>& create) {
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [this] {
            timedOut_ = true;
            RequestClose();
        });
        watchdog.start(8000);
        // Started once the window exists, so it fires only if the event
        // loop runs afterwards (a box during creation has a loop of its own).
        QTimer loopProbe;
        loopProbe.setSingleShot(true);
        QObject::connect(&loopProbe, &QTimer::timeout, [this] { loopRan_ = true; });
        return RunMainWindow([&] {
            QWidget* window = create();
            window->installEventFilter(&showWatch_);
            loopProbe.start(0);
            return window;
        });
    }

    ShowWatch showWatch_;
    bool timedOut_ = false;
    bool loopRan_ = false;
};

TEST_F(CloseRequestTest, MadeInAHandlerLetsTheHandlerFinishThenEndsTheLoop) {
    bool handlerFinished = false;
    QTimer::singleShot(0, [&] {
        Guarded([&] {
            RequestClose();
            ShowPlainMessage("não deve aparecer"); // returns at once
            handlerFinished = true;
        });
    });
    EXPECT_EQ(run([] { return new QWidget; }), 0);
    EXPECT_TRUE(handlerFinished);
    EXPECT_TRUE(showWatch_.shown);
    EXPECT_FALSE(timedOut_);
    EXPECT_TRUE(boxes_->seen().empty());
}

TEST_F(CloseRequestTest, MadeDuringCreationEndsBeforeTheWindowIsShownOrTheLoopRuns) {
    EXPECT_EQ(run([] {
                  auto* window = new QWidget;
                  RequestClose();
                  return window;
              }),
              0);
    EXPECT_FALSE(showWatch_.shown);
    EXPECT_FALSE(loopRan_);
    EXPECT_FALSE(timedOut_);
}

TEST_F(CloseRequestTest, FailedImageLoadEndsBeforeTheWindowIsShown) {
    ASSERT_TRUE(QDir(QString::fromStdString(folder_->path())).mkdir("BRENVOLA.E2P"));
    EXPECT_EQ(run([] { return new TFormVisual; }), 0);
    EXPECT_EQ(boxes_->texts(), QStringList{Shown::OpenFailed});
    EXPECT_FALSE(showWatch_.shown);
    EXPECT_FALSE(loopRan_);
    EXPECT_EQ(FormVisual, nullptr) << "the window is gone";
}

TEST_F(CloseRequestTest, MadeWhileABoxIsOpenClosesTheBoxWithoutTheUser) {
    bool boxReturned = false;
    bool boxWasOpen = false;
    boxes_->setAnswering(false);
    // Runs from a tick that the box's own loop dispatches.
    boxes_->setWhileOpen([&](QMessageBox&) {
        boxWasOpen = OpenModalBox().has_value();
        Guarded([] { RequestClose(); });
    });
    QTimer::singleShot(0, [&] {
        Guarded([&] {
            ShowPlainMessage("aberta");
            boxReturned = true;
        });
    });
    EXPECT_EQ(run([] { return new QWidget; }), 0);
    EXPECT_TRUE(boxWasOpen);
    EXPECT_TRUE(boxReturned);
    EXPECT_FALSE(timedOut_);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(CloseRequestTest, ClosingTheMainWindowEndsTheLoop) {
    QWidget* made = nullptr;
    QTimer::singleShot(0, [&] { made->close(); });
    EXPECT_EQ(run([&] { return made = new QWidget; }), 0);
    EXPECT_FALSE(timedOut_);
}

TEST_F(CloseRequestTest, ErrorDuringStartUpIsShownAndEndsTheProgram) {
    EXPECT_EQ(run([]() -> QWidget* { throw Exception(u"Falha na cria\u00e7\u00e3o"); }), 0);
    ASSERT_EQ(boxes_->seen().size(), 1u);
    EXPECT_EQ(boxes_->seen()[0].text, QString::fromUtf8("Falha na criação."));
    EXPECT_EQ(boxes_->seen()[0].icon, QMessageBox::Critical);
    EXPECT_FALSE(timedOut_);
}

TEST_F(CloseRequestTest, OtherErrorDuringStartUpShowsAnEmptyBox) {
    EXPECT_EQ(run([]() -> QWidget* { throw std::bad_alloc(); }), 0);
    ASSERT_EQ(boxes_->seen().size(), 1u);
    EXPECT_EQ(boxes_->seen()[0].text, "");
    EXPECT_EQ(boxes_->seen()[0].title, Shown::Title);
}

} // namespace
