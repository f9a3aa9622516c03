/*
 * Keeps the window's choices in one per-user store, read whole at start and written one value at a
 * time. Each Remember... function passes its own key to Remember, which opens the same
 * organisation and application names that LoadRememberedChoices uses; the two pairs of names must
 * stay alike.
 */
#include "series/series_settings.h"

#include <QSettings>
#include <QVariant>

namespace brenvola {

namespace {

// Renaming a key orphans what users have stored under the old name: the new one reads as never
// set.
const char* const RecordKey = "record";
const char* const ProfileKey = "profile";
const char* const GeometryKey = "window/geometry";
const char* const EjectKey = "ejectAfterVerification";
const char* const SoundKey = "sound";

void Remember(const char* key, const QVariant& value) {
    QSettings settings(QStringLiteral("Brenvola"), QStringLiteral("brenvola-series"));
    settings.setValue(QLatin1String(key), value);
}

} // namespace

RememberedChoices LoadRememberedChoices() {
    const QSettings settings(QStringLiteral("Brenvola"), QStringLiteral("brenvola-series"));
    RememberedChoices choices;
    choices.recordPath = settings.value(QLatin1String(RecordKey)).toString();
    choices.profilePath = settings.value(QLatin1String(ProfileKey)).toString();
    choices.geometry = settings.value(QLatin1String(GeometryKey)).toByteArray();
    // Only a key that was stored is valid, so a stored false stays apart from "never chosen".
    const QVariant eject = settings.value(QLatin1String(EjectKey));
    if (eject.isValid()) {
        choices.ejectAfterVerification = eject.toBool();
    }
    choices.sound = settings.value(QLatin1String(SoundKey), true).toBool();
    return choices;
}

void RememberRecordPath(const QString& path) {
    Remember(RecordKey, path);
}

void RememberProfilePath(const QString& path) {
    Remember(ProfileKey, path);
}

void RememberGeometry(const QByteArray& geometry) {
    Remember(GeometryKey, geometry);
}

void RememberEjectAfterVerification(bool on) {
    Remember(EjectKey, on);
}

void RememberSound(bool on) {
    Remember(SoundKey, on);
}

} // namespace brenvola
