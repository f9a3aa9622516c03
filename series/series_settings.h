#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace brenvola {

// What the series window keeps from one run to the next, in the user's own
// settings (QSettings of "Brenvola", "brenvola-series": on Windows the
// registry under HKEY_CURRENT_USER\Software\Brenvola\brenvola-series, on
// Linux ~/.config/Brenvola/brenvola-series.conf). The automatic mode is
// never kept: every run starts with it off.
struct RememberedChoices {
    QString recordPath;  // chosen with "Alterar…"; empty: never chosen
    QString profilePath; // the last profile opened
    QByteArray geometry; // the window's, as QWidget::saveGeometry gives it
    std::optional<bool> ejectAfterVerification;
    bool sound = true;
};

RememberedChoices LoadRememberedChoices();

void RememberRecordPath(const QString& path);
void RememberProfilePath(const QString& path);
void RememberGeometry(const QByteArray& geometry);
void RememberEjectAfterVerification(bool on);
void RememberSound(bool on);

} // namespace brenvola
