#include "series/card_eject.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QMap>
#include <QVariantMap>
#include <atomic>
#include <optional>

namespace brenvola {

namespace {

const QString Service = QStringLiteral("org.freedesktop.UDisks2");
const QString Root = QStringLiteral("/org/freedesktop/UDisks2");
const QString BlockInterface = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString FilesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

// An unmount flushes what the card still holds first: a slow card may take
// a while, a hung one is given up on.
constexpr int CallTimeoutMs = 60000;

using Interfaces = QMap<QString, QVariantMap>;

// A connection of this call's own: usable from any thread, and a system bus
// that was restarted since is found again.
class SystemBus {
public:
    SystemBus()
        : name_(QStringLiteral("brenvola-eject-%1").arg(++count_)),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SystemBus, name_)) {}
    ~SystemBus() { QDBusConnection::disconnectFromBus(name_); }
    SystemBus(const SystemBus&) = delete;
    SystemBus& operator=(const SystemBus&) = delete;

    QDBusConnection& bus() { return bus_; }

private:
    static std::atomic<unsigned> count_;
    QString name_;
    QDBusConnection bus_;
};

std::atomic<unsigned> SystemBus::count_{0};

EjectFailure FailureOf(const QString& errorName) {
    if (errorName == QLatin1String("org.freedesktop.UDisks2.Error.DeviceBusy")) {
        return EjectFailure::Busy;
    }
    if (errorName == QLatin1String("org.freedesktop.UDisks2.Error.Timedout") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        return EjectFailure::NoAnswer;
    }
    if (errorName == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.NoServer") ||
        errorName == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
        errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn."))) {
        return EjectFailure::Unavailable;
    }
    // Not authorised, mounted by another user, failed: the system said no.
    return EjectFailure::Refused;
}

EjectResult NotEjected(EjectFailure failure, const QString& errorName, const QString& message) {
    return {EjectOutcome::NotEjected, failure,
            (errorName + QStringLiteral(": ") + message).toStdString()};
}

EjectResult NotEjected(const QDBusMessage& error) {
    return NotEjected(FailureOf(error.errorName()), error.errorName(), error.errorMessage());
}

// A path as the mount table spells it: no trailing slash but the root's.
QByteArray MountPath(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/')) {
        path.chop(1);
    }
    return path;
}

bool MountedAt(const QVariantMap& filesystem, const QByteArray& place) {
    // aay: each path NUL-terminated.
    const auto paths =
        qdbus_cast<QList<QByteArray>>(filesystem.value(QStringLiteral("MountPoints")));
    for (QByteArray path : paths) {
        const qsizetype end = path.indexOf('\0');
        if (end >= 0) {
            path.truncate(end);
        }
        if (MountPath(path) == place) {
            return true;
        }
    }
    return false;
}

struct MountedFilesystem {
    QString object;
    QString serial; // the Block's IdUUID: a FAT volume's serial, "1A2B-3C4D"
};

} // namespace

EjectResult EjectCard(const std::string& place, const std::string& serial) {
    SystemBus connection;
    QDBusConnection& bus = connection.bus();
    if (!bus.isConnected()) {
        const QDBusError error = bus.lastError();
        return NotEjected(EjectFailure::Unavailable, error.name(), error.message());
    }

    const QDBusMessage objects =
        bus.call(QDBusMessage::createMethodCall(
                     Service, Root, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("GetManagedObjects")),
                 QDBus::Block, CallTimeoutMs);
    if (objects.type() != QDBusMessage::ReplyMessage || objects.arguments().isEmpty()) {
        return NotEjected(objects);
    }

    const QByteArray wanted = MountPath(QByteArray::fromStdString(place));
    std::optional<MountedFilesystem> found;
    const QDBusArgument all = objects.arguments().constFirst().value<QDBusArgument>();
    all.beginMap();
    while (!all.atEnd()) {
        QDBusObjectPath object;
        Interfaces interfaces;
        all.beginMapEntry();
        all >> object >> interfaces;
        all.endMapEntry();
        const auto filesystem = interfaces.constFind(FilesystemInterface);
        if (!found && filesystem != interfaces.constEnd() && MountedAt(*filesystem, wanted)) {
            found = MountedFilesystem{
                object.path(),
                interfaces.value(BlockInterface).value(QStringLiteral("IdUUID")).toString()};
        }
    }
    all.endMap();
    if (!found) {
        // No volume of the disks service mounted there: a folder the user
        // added, left as it is.
        return {EjectOutcome::NotApplicable, EjectFailure::None, {}};
    }
    if (!serial.empty() &&
        found->serial.compare(QString::fromStdString(serial), Qt::CaseInsensitive) != 0) {
        return {EjectOutcome::NotEjected, EjectFailure::OtherCard,
                "volume serial " + found->serial.toStdString()};
    }

    QDBusMessage unmount = QDBusMessage::createMethodCall(
        Service, found->object, FilesystemInterface, QStringLiteral("Unmount"));
    // Never a password dialog: one's own mount needs none, any other is refused.
    unmount << QVariantMap{{QStringLiteral("auth.no_user_interaction"), true}};
    const QDBusMessage answer = bus.call(unmount, QDBus::Block, CallTimeoutMs);
    if (answer.type() == QDBusMessage::ReplyMessage ||
        answer.errorName() == QLatin1String("org.freedesktop.UDisks2.Error.NotMounted")) {
        // Unmounted now, or by someone else since it was listed: nothing holds it.
        return {EjectOutcome::Ejected, EjectFailure::None, {}};
    }
    return NotEjected(answer);
}

bool EjectAfterVerificationByDefault() {
    return true;
}

} // namespace brenvola
