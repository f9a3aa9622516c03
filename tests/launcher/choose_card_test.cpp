// The desktop menu's "Brenvola": the card's folder chosen in the folder
// dialog goes to the opener (brenvola-open), at once when it holds a
// BRENVOLA.E2P, and only once the user agrees to a new, erased image when it
// holds none.
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "launcher/choose_card.h"
#include "message_boxes.h"
#include "work_folder.h"

using namespace brenvola;

namespace {

// An opener that writes down the arguments it was started with.
QString RecordingOpener(const QString& folder, const QString& record) {
    const QString path = folder + QStringLiteral("/brenvola-open");
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n").arg(record).toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Once the folder dialog shows: its title, then chooses folder in it.
void ChooseInDialog(const QString& folder, QString& title) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, folder, &title] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                title = dialog->windowTitle();
                // As a user who types the folder's path and presses Open.
                dialog->setDirectory(folder);
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (name) {
                    name->setText(folder);
                }
                QMetaObject::invokeMethod(dialog, "accept");
                timer->deleteLater();
                return;
            }
        }
    });
    timer->start(20);
}

// Whether the opener, started on its own, has written its record within a
// few seconds.
bool Recorded(const QString& record) {
    for (int waited = 0; waited < 10000; waited += 50) {
        if (QFileInfo(record).size() > 0) {
            return true;
        }
        QTest::qWait(50);
    }
    return false;
}

struct Case {
    const char* name;
    bool withImage;
    const char* answer; // the new-image question's button the user clicks
    bool opened;
};

const Case Cases[] = {
    {"a card with its image", true, nullptr, true},
    {"a card without an image, the user agrees", false, "OK", true},
    {"a card without an image, the user cancels", false, "Cancelar", false},
};

TEST(ChooseCardTest, ChosenFolderGoesToTheOpenerOnceANewImageIsAgreedTo) {
    for (const Case& c : Cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder card;
        TemporaryFolder tools;
        const QString folder = QString::fromStdString(card.folder().string());
        const QString record = QString::fromStdString(tools.folder().string()) + "/opened";
        if (c.withImage) {
            QFile image(folder + "/BRENVOLA.E2P");
            ASSERT_TRUE(image.open(QIODevice::WriteOnly));
            image.write(QByteArray(2048, '\xff'));
        }
        MessageBoxWatcher boxes;
        boxes.setAnswering(false);
        boxes.setWhileOpen([&c](QMessageBox& box) {
            for (QAbstractButton* button : box.buttons()) {
                if (c.answer && button->text() == QString::fromUtf8(c.answer)) {
                    button->click();
                }
            }
        });
        QString title;
        ChooseInDialog(folder, title);

        const int status = ChooseCardAndOpen(
            RecordingOpener(QString::fromStdString(tools.folder().string()), record));

        EXPECT_EQ(status, 0);
        EXPECT_EQ(title, QStringLiteral("Brenvola: escolha a pasta do cartão"));
        if (c.withImage) {
            EXPECT_TRUE(boxes.seen().empty())
                << "a card with an image is opened without a question";
        } else {
            ASSERT_EQ(boxes.seen().size(), 1u);
            const SeenBox& asked = boxes.seen().front();
            EXPECT_EQ(asked.title, QStringLiteral("Brenvola"));
            EXPECT_TRUE(asked.text.startsWith(QStringLiteral("A pasta \u201c") + folder +
                                              QStringLiteral("\u201d não tem um arquivo "
                                                             "BRENVOLA.E2P.")))
                << asked.text.toStdString();
            EXPECT_TRUE(asked.text.contains(QStringLiteral("BRENVOLA.E2P novo, apagado")));
            EXPECT_EQ(asked.buttons.size(), 2);
            EXPECT_TRUE(asked.buttons.contains(QStringLiteral("OK")) &&
                        asked.buttons.contains(QStringLiteral("Cancelar")));
        }
        if (c.opened) {
            ASSERT_TRUE(Recorded(record)) << "the opener was not started";
            QFile opened(record);
            ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
            EXPECT_EQ(QString::fromUtf8(opened.readAll()), folder + "\n");
        } else {
            QTest::qWait(300);
            EXPECT_FALSE(QFile::exists(record)) << "the opener started after Cancelar";
        }
        EXPECT_FALSE(QFile::exists(folder + "/BRENVOLA.E2P") && !c.withImage)
            << "the chooser itself made an image";
    }
}

} // namespace
