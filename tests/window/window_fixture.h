#pragma once

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>
#include <memory>

#include "app/run_application.h"
#include "app/shell.h"
#include "modal_box.h"
#include "qt_printing.h"
#include "window/controls.h"
#include "window/unit_visual.h"
#include "work_folder.h"

// The window in a fresh folder of its own, where it makes a new image.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShellReset();
        ConnectImageToShell();
        folder_ = std::make_unique<WorkFolder>();
    }
    void TearDown() override {
        window_.reset();
        ShellReset();
        folder_.reset();
    }

    TFormVisual& makeWindow() {
        window_ = std::make_unique<TFormVisual>();
        return *window_;
    }
    TFormVisual& showWindow() {
        TFormVisual& window = window_ ? *window_ : makeWindow();
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return window;
    }
    QString folderFile(const QString& name) const { return folder_->file(name); }

    std::unique_ptr<WorkFolder> folder_;
    std::unique_ptr<TFormVisual> window_;
};

// The window as designed, before any setting fills it: the image cannot be
// loaded (a folder stands where the file should be, which fails for root
// too), so the creation handler stops at once after its message.
class DesignedWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(QDir(folder_->path()).mkdir(QStringLiteral("BRENVOLA.E2P")));
        NextBox loadError;
        makeWindow();
        loadMessage_ = loadError.seen();
        ASSERT_TRUE(CloseRequested()) << "the failed load asks for the close";
    }

    SeenBox loadMessage_;
};
