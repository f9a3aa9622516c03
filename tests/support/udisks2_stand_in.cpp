#include "udisks2_stand_in.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace brenvola {

namespace {

const QString UdisksName = QStringLiteral("org.freedesktop.UDisks2");
const QString Mock = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr int StartDeadlineMs = 30000;

// The socket of every stand-in bus of this process, named once in
// DBUS_SYSTEM_BUS_ADDRESS.
const std::filesystem::path& BusSocket() {
    static TemporaryFolder folder;
    static const std::filesystem::path socket = [] {
        const std::filesystem::path path = folder.folder() / "system_bus_socket";
        const std::string address = "unix:path=" + path.string();
        ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
        return path;
    }();
    return socket;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    // One check covers opening, writing and flushing, because a failed stream stays failed.
    if (!out.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

std::string DisksJson(const std::vector<StandInDisk>& disks) {
    QJsonArray list;
    for (const StandInDisk& disk : disks) {
        list.append(QJsonObject{{"block", QString::fromStdString(disk.block)},
                                {"drive", QString::fromStdString(disk.drive)},
                                {"serial", QString::fromStdString(disk.serial)},
                                {"mountPoint", QString::fromStdString(disk.mountPoint)},
                                {"unmount", QString::fromStdString(disk.unmount)}});
    }
    const QByteArray json =
        QJsonDocument(QJsonObject{{"disks", list}}).toJson(QJsonDocument::Compact);
    // The JSON stands between single quotes on the service file's Exec line, where a quote of its
    // own would end the argument early.
    if (json.contains('\'')) {
        throw std::runtime_error("a stand-in disk's text may not hold a single quote");
    }
    return json.toStdString();
}

// The bus as the tests need it (its address is given when it starts):
// anyone may own and call anything, and the services of one folder start on
// demand.
std::string BusConfig(const std::filesystem::path& services) {
    // With type session the daemon starts services itself, without the setuid helper a system bus
    // uses; clients still find it as the system bus through the variable.
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:tmpdir=/tmp</listen>\n"
           "  <servicedir>" +
           services.string() +
           "</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

QString ObjectPath(const char* kind, const std::string& name) {
    return QStringLiteral("/org/freedesktop/UDisks2/%1/%2")
        .arg(QLatin1String(kind), QString::fromStdString(name));
}

} // namespace

StandInUdisks2::StandInUdisks2(const std::vector<StandInDisk>& disks, Service service)
    : disks_(disks), connectionName_(QStringLiteral("stand-in-udisks2")), connection_(QString()) {
    const std::filesystem::path socket = BusSocket();
    std::filesystem::remove(socket); // the last stand-in's bus is gone
    const std::filesystem::path services = folder_.folder() / "services";
    std::filesystem::create_directory(services);
    // Without this file the folder stays empty, so the bus has nothing to start under the UDisks2
    // name and calls to it fail.
    if (service == Service::Present) {
        WriteFile(services / "org.freedesktop.UDisks2.service",
                  "[D-BUS Service]\nName=org.freedesktop.UDisks2\nExec=" BRENVOLA_DBUSMOCK_PYTHON
                  " -m dbusmock --template '" BRENVOLA_UDISKS2_STAND_IN "' -l '" +
                      (folder_.folder() / "calls.log").string() + "' -p '" + DisksJson(disks) +
                      "'\n");
    }
    const std::filesystem::path config = folder_.folder() / "bus.conf";
    WriteFile(config, BusConfig(services));

    bus_.setProgram(QStringLiteral(BRENVOLA_DBUS_DAEMON));
    // The address given here overrides the configuration's listen entry. With --nofork the child
    // process is the bus itself, so terminate() and kill() reach it.
    bus_.setArguments(
        {QStringLiteral("--config-file=") + QString::fromStdString(config.string()),
         QStringLiteral("--address=unix:path=") + QString::fromStdString(socket.string()),
         QStringLiteral("--nofork"), QStringLiteral("--print-address")});
    // What the bus says of itself (its activations) is kept for a failure.
    bus_.start();
    // The bus prints its address once it listens.
    while (!bus_.canReadLine()) {
        // The limit holds for each wait, not for the whole start. A bus that exits early also ends
        // the wait, and its error output goes into the exception.
        if (!bus_.waitForReadyRead(StartDeadlineMs)) {
            throw std::runtime_error("the stand-in system bus did not start: " +
                                     bus_.readAllStandardError().toStdString());
        }
    }
    connection_ = QDBusConnection::connectToBus(QDBusConnection::SystemBus, connectionName_);
    if (!connection_.isConnected()) {
        throw std::runtime_error("cannot connect to the stand-in system bus: " +
                                 connection_.lastError().message().toStdString());
    }
}

StandInUdisks2::~StandInUdisks2() {
    // The connection closes only when no QDBusConnection object refers to it, so the member lets
    // go first.
    connection_ = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(connectionName_);
    // The stand-in service ends by itself when its bus goes.
    bus_.terminate();
    if (!bus_.waitForFinished(StartDeadlineMs)) {
        bus_.kill();
        bus_.waitForFinished();
    }
}

std::vector<std::string> StandInUdisks2::Calls() const {
    std::vector<QString> objects;
    for (const StandInDisk& disk : disks_) {
        objects.push_back(ObjectPath("block_devices", disk.block));
    }
    // Blocks sharing a drive must not list its calls twice: sdb1 and sdc1 in "reader" give three
    // objects to ask, the two blocks and one drive.
    for (const StandInDisk& disk : disks_) {
        const QString drive = ObjectPath("drives", disk.drive);
        if (std::find(objects.begin(), objects.end(), drive) == objects.end()) {
            objects.push_back(drive);
        }
    }
    std::vector<std::string> calls;
    for (const QString& object : objects) {
        const QDBusMessage reply = connection_.call(
            QDBusMessage::createMethodCall(UdisksName, object, Mock, QStringLiteral("GetCalls")));
        if (reply.type() != QDBusMessage::ReplyMessage) {
            throw std::runtime_error("the stand-in gave no calls of " + object.toStdString() +
                                     ": " + reply.errorMessage().toStdString());
        }
        // a(tsav): time, method, arguments.
        const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            quint64 time = 0;
            QString method;
            QVariantList arguments;
            list.beginStructure();
            list >> time >> method >> arguments;
            list.endStructure();
            // The time is read only to get past it. Calls are in order within an object, but the
            // list as a whole is grouped by object, not chronological.
            calls.push_back((object + QLatin1Char(' ') + method).toStdString());
        }
        list.endArray();
    }
    return calls;
}

std::vector<QVariantMap> StandInUdisks2::OptionsOf(const QString& object,
                                                   const QString& method) const {
    QDBusMessage ask =
        QDBusMessage::createMethodCall(UdisksName, object, Mock, QStringLiteral("GetMethodCalls"));
    ask << method;
    const QDBusMessage reply = connection_.call(ask);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        throw std::runtime_error("the stand-in gave no calls of " + object.toStdString() + ": " +
                                 reply.errorMessage().toStdString());
    }
    // a(tav): time, arguments.
    std::vector<QVariantMap> options;
    // Const matters: it selects the overloads of beginStructure() and the end calls that read,
    // where the non-const ones write.
    const QDBusArgument list = reply.arguments().constFirst().value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        quint64 time = 0;
        QVariantList arguments;
        list.beginStructure();
        list >> time >> arguments;
        list.endStructure();
        // The options are taken from the first argument, a nested map that qdbus_cast unpacks. A
        // call without arguments adds an empty map, so the result has one entry per call.
        options.push_back(arguments.isEmpty() ? QVariantMap{}
                                              : qdbus_cast<QVariantMap>(arguments.constFirst()));
    }
    list.endArray();
    return options;
}

} // namespace brenvola
