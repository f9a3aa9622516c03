// The profile: opened and checked, listed with the window's captions, or
// made from a card's image.

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "image/image_file.h"
#include "image/image_read.h"
#include "image/setting_rules.h"
#include "profile/profile_form.h"
#include "series/background_work.h"
#include "series/file_choice.h"
#include "series/series_boxes.h"
#include "series/series_settings.h"
#include "series/series_texts.h"
#include "series/series_window.h"
#include "series/series_wording.h"

namespace brenvola {

namespace {

// A name as the system spells it, UTF-8 for the core.
std::string Utf8Path(const QString& path) {
    return QDir::toNativeSeparators(path).toStdString();
}

// Why Qt could not save a file, in this window's words.
QString SaveErrorText(QFileDevice::FileError error) {
    switch (error) {
    case QFileDevice::OpenError:
        return QStringLiteral("o arquivo não pôde ser criado nessa pasta");
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão");
    case QFileDevice::WriteError:
    case QFileDevice::ResizeError:
        return QStringLiteral("erro de gravação (disco cheio?)");
    default:
        return QStringLiteral("erro ao gravar o arquivo");
    }
}

// A profile's file as the window reads it: only a regular file, as a pipe's
// open waits for its writer, which a window must not do.
ProfileFile ReadProfileAt(const QString& path,
                          const std::function<ProfileFile(const std::string&)>& read) {
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        ProfileFile file;
        file.outcome = ProfileFileOutcome::NotFileNorPipe;
        return file;
    }
    return read ? read(Utf8Path(path)) : ReadProfileFile(Utf8Path(path));
}

} // namespace

void SeriesWindow::OpenProfileClick() {
    const QString path = ChooseFileToOpen(
        this, Tr(SeriesText::ChooseProfile),
        profile_ ? QFileInfo(profile_->path).path() : QDir::homePath(), SeriesText::ProfileFilters);
    if (!path.isEmpty()) {
        OpenProfile(path);
    }
}

bool SeriesWindow::OpenProfile(const QString& path) {
    ++profileOpenings_;
    return TakeProfile(path, ReadProfileAt(path, options_.readProfile));
}

void SeriesWindow::ReopenLastProfile(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    // Off this thread: the last profile may be on a drive that is slow to
    // answer, or a network share that is gone.
    const int opening = ++profileOpenings_;
    readingLastProfile_ = true;
    const auto read = options_.readProfile;
    work_->Run<ProfileFile>(
        [path, read] { return ReadProfileAt(path, read); },
        [this, path, opening](const ProfileFile& file) {
            readingLastProfile_ = false;
            if (opening != profileOpenings_ || TakeProfile(path, file)) {
                return;
            }
            // Kept: it may be on a drive not there yet. The line says why.
            profileProblem->setText(
                Tr(SeriesText::LastProfileNotOpened).arg(profileProblem->text()));
        });
}

bool SeriesWindow::TakeProfile(const QString& path, ProfileFile file) {
    CheckedProfile checked;
    std::string text;
    const QFileInfo info(path);
    if (file.outcome != ProfileFileOutcome::Read) {
        ProfileRefusal refusal{ProfileRefusalKind::File, {}, {}, {}, {}};
        refusal.file = file;
        checked.refusal = refusal;
    } else {
        text = std::move(file.text);
        checked = CheckProfileText(text);
    }
    QString refusal =
        checked.ok || !checked.refusal ? QString() : ProfileRefusalText(*checked.refusal);
    if (checked.ok) {
        // A profile that every card's save would refuse is refused now, in
        // the save's own words, not card after card.
        QStringList problems;
        for (const ServerProblem& problem : ProblemsOnEveryCard(checked.changes)) {
            problems << QString::fromUtf8(problem.message.c_str());
        }
        if (!problems.isEmpty()) {
            checked.ok = false;
            refusal = problems.join(QStringLiteral("; "));
        }
    }
    if (!checked.ok) {
        // A refused profile leaves nothing to write, not even the one before.
        profile_.reset();
        profileProblem->setText(QStringLiteral("%1: %2").arg(info.fileName(), refusal));
        profileProblem->show();
        ShowProfile();
        cards_->SetProfile(std::nullopt);
        return false;
    }
    Profile profile;
    profile.path = info.absoluteFilePath();
    profile.name = info.fileName().toStdString();
    profile.sha256 =
        QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256)
            .toHex()
            .toStdString();
    profile.changes = std::move(checked.changes);
    profile_ = std::move(profile);
    RememberProfilePath(profile_->path); // opened again at the next start
    profileProblem->hide();
    ShowProfile();
    cards_->SetProfile(profile_->changes);
    // A new profile: every card may be written automatically again.
    for (int i = 0; i < cardRows->Count(); ++i) {
        cardRows->Edit(i, [](CardRow& row) { row.automatic = false; });
    }
    return true;
}

void SeriesWindow::ShowProfile() {
    profileRows->removeRows(0, profileRows->rowCount());
    if (!profile_) {
        profileName->setText(Tr(SeriesText::NoProfile));
        UpdateButtons();
        return;
    }
    profileName->setText(QDir::toNativeSeparators(profile_->path));
    // In the window's order of the fields, whatever the profile's.
    for (const SettingField& field : WindowFields) {
        for (const SettingChange& change : profile_->changes) {
            if (change.id != field.id) {
                continue;
            }
            auto* caption = new QStandardItem(Tr(field.caption));
            auto* value = new QStandardItem(ListedValue(change.id, change.taken));
            caption->setEditable(false);
            value->setEditable(false);
            profileRows->appendRow({caption, value});
        }
    }
    UpdateButtons();
}

void SeriesWindow::CreateProfileClick() {
    const QString imagePath = ChooseFileToOpen(this, Tr(SeriesText::ChooseCardImage),
                                               SelectedCardFolder(), SeriesText::ImageFilters);
    if (imagePath.isEmpty()) {
        return;
    }
    // Only a regular file, as for a profile; read off this thread, as every
    // card is: a card that hangs holds up its read, not the window.
    if (!QFileInfo(imagePath).isFile()) {
        ShowNote(
            this,
            Tr(SeriesText::CardNotRead).arg(FileErrorText({ImageErrorKind::NotRegularFile, 0})));
        return;
    }
    const bool secrets = includeSecretsCheck->isChecked();
    const std::string path = Utf8Path(imagePath);
    createProfileButton->setEnabled(false);
    work_->Run<CardImage>(
        [path] {
            CardImage read;
            read.error = ImageReadFile(path.c_str(), read.bytes, read.length);
            return read;
        },
        [this, secrets](const CardImage& read) { SaveProfileOf(read, secrets); });
}

void SeriesWindow::SaveProfileOf(const CardImage& read, bool secrets) {
    createProfileButton->setEnabled(true);
    if (read.error.Failed()) {
        ShowNote(this, Tr(SeriesText::CardNotRead).arg(FileErrorText(read.error)));
        return;
    }
    if (read.length != ImageSize) {
        ShowNote(this, Tr(SeriesText::CardNotRead)
                           .arg(QStringLiteral("não é uma imagem (%1 bytes)").arg(read.length)));
        return;
    }
    const std::string text = ProfileObject(ImageDecodeSettings(read.bytes), secrets)
                                 .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                             "\n";

    const QString target = ChooseFileToSave(
        this, Tr(SeriesText::SaveProfileAs),
        QDir(QFileInfo(recordPath_).path()).filePath(QStringLiteral("perfil.json")),
        SeriesText::ProfileFilters, true);
    if (target.isEmpty()) {
        return;
    }
    QSaveFile file(target);
    bool saved = file.open(QIODevice::WriteOnly);
    // A profile with the PIN and the password is for its owner's eyes only;
    // the temporary file is narrowed before anything is in it.
    if (saved && secrets) {
        saved = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    saved = saved && file.write(text.data(), static_cast<qint64>(text.size())) ==
                         static_cast<qint64>(text.size());
    saved = saved && file.commit();
    if (!saved) {
        const QString reason = SaveErrorText(file.error());
        file.cancelWriting();
        ShowNote(this, Tr(SeriesText::ProfileNotSaved).arg(reason));
        return;
    }
    ShowNote(this, Tr(SeriesText::ProfileSaved).arg(QDir::toNativeSeparators(target)));
    // Made to be written: it is the profile from now on.
    OpenProfile(target);
}

} // namespace brenvola
