/*
 * Turns one choice of folder into a detached start of opener. ChooseCardAndOpen shows a modal
 * folder dialog, starting where FirstCardFolder points, then looks for BRENVOLA.E2P directly in
 * the chosen folder. NewImageConfirmed asks only when that file is absent, and a refusal ends the
 * run with the same status as a cancelled dialog. Nothing is created here: opener gets the folder
 * as its single argument.
 */
#include "launcher/choose_card.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStorageInfo>

namespace brenvola {
namespace {

const char ImageName[] = "BRENVOLA.E2P";

QString Title() {
    return QStringLiteral("Brenvola");
}

} // namespace

QString FirstCardFolder() {
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        const QString root = volume.rootPath();
        // Both prefixes end in a slash, so /media/user/CARD counts and a volume mounted at /media
        // itself does not.
        if (volume.isValid() && volume.isReady() &&
            (root.startsWith(QStringLiteral("/media/")) ||
             root.startsWith(QStringLiteral("/run/media/")))) {
            return root;
        }
    }
    return QDir::homePath();
}

bool NewImageConfirmed(QWidget* parent, const QString& folder) {
    QMessageBox box(QMessageBox::Question, Title(),
                    QStringLiteral("A pasta \u201c%1\u201d não tem um arquivo BRENVOLA.E2P.\n\n"
                                   "O Brenvola vai criar nela um BRENVOLA.E2P novo, apagado (todas "
                                   "as configurações nos valores padrão), e abrir a janela para "
                                   "editá-lo.\n\nClique em OK para criar e abrir, ou em Cancelar "
                                   "para não fazer nada.")
                        .arg(QDir::toNativeSeparators(folder)),
                    QMessageBox::NoButton, parent);
    QPushButton* create = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(create);
    box.exec();
    // Only a click on create is a yes. Closing the box or pressing Escape gives another button or
    // none, and so counts as a no.
    return box.clickedButton() == create;
}

int ChooseCardAndOpen(const QString& opener) {
    // A folder, not a file: the one dialog that takes both a card with an
    // image and a card without one, native or through the portal alike.
    QFileDialog dialog(nullptr, QStringLiteral("Brenvola: escolha a pasta do cartão"),
                       FirstCardFolder());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Abrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return 0;
    }
    const QString folder = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
    if (!QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(ImageName))) &&
        !NewImageConfirmed(nullptr, folder)) {
        return 0;
    }
    // The folder goes as one list element, so spaces in it need no quoting. Success means only
    // that opener began; its own exit status is not seen here.
    if (!QProcess::startDetached(opener, {folder})) {
        QMessageBox::critical(nullptr, Title(),
                              QStringLiteral("Não foi possível iniciar \u201c%1\u201d.")
                                  .arg(QDir::toNativeSeparators(opener)));
        return 1;
    }
    return 0;
}

} // namespace brenvola
