#include "cards/card_source.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

#include "cards/card_mounts.h"

namespace brenvola {

namespace {

// What a mount's device tells once: whether it is a card, and its names.
struct DeviceNames {
    bool card = false;
    std::string label;
    std::string serial;
};

std::string UserName() {
    if (const passwd* entry = ::getpwuid(::geteuid())) {
        return entry->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

std::string FirstLine(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The kernel's removable flag is the disk's; an SD card in a built-in MMC
// reader or many USB readers say 0, so their bus counts too.
bool IsCardDevice(const std::string& majorMinor) {
    std::error_code error;
    const std::filesystem::path device =
        std::filesystem::canonical("/sys/dev/block/" + majorMinor, error);
    if (error) {
        return false;
    }
    const std::filesystem::path disk =
        std::filesystem::exists(device / "partition", error) ? device.parent_path() : device;
    if (FirstLine(disk / "removable") == "1") {
        return true;
    }
    const std::string chain = device.string();
    return chain.find("/usb") != std::string::npos || chain.find("/mmc_host/") != std::string::npos;
}

// The /dev/disk/by-... name whose link points at source ("/dev/sdb1").
std::string LinkNameFor(const char* folder, const std::string& source) {
    std::error_code error;
    const std::filesystem::path device = std::filesystem::canonical(source, error);
    if (error) {
        return {};
    }
    for (const auto& link : std::filesystem::directory_iterator(folder, error)) {
        std::error_code linkError;
        if (std::filesystem::canonical(link.path(), linkError) == device && !linkError) {
            return DecodeUdevName(link.path().filename().string());
        }
    }
    return {};
}

DeviceNames NamesOf(const MountEntry& mount) {
    DeviceNames names;
    names.card = IsCardDevice(mount.majorMinor);
    if (names.card && mount.source.rfind("/dev/", 0) == 0) {
        names.label = LinkNameFor("/dev/disk/by-label", mount.source);
        names.serial = LinkNameFor("/dev/disk/by-uuid", mount.source);
    }
    return names;
}

} // namespace

struct SystemCardSource::State {
    int mountinfo = -1;
    std::string user = UserName();
    std::vector<CardPlace> places;
    // By mount point and device, so that a new card mounted at the same
    // place is looked at afresh.
    std::map<std::string, DeviceNames> known;

    bool MountsChanged() {
        if (mountinfo < 0) {
            mountinfo = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            return mountinfo >= 0;
        }
        // The kernel marks the table with POLLPRI when a mount comes or goes.
        pollfd watch{mountinfo, POLLPRI, 0};
        return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
    }

    std::string ReadMounts() {
        std::string text;
        char buffer[8192];
        ::lseek(mountinfo, 0, SEEK_SET);
        for (;;) {
            const ssize_t got = ::read(mountinfo, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }
};

SystemCardSource::SystemCardSource() : state_(std::make_unique<State>()) {}

SystemCardSource::~SystemCardSource() {
    if (state_->mountinfo >= 0) {
        ::close(state_->mountinfo);
    }
}

std::vector<CardPlace> SystemCardSource::List() {
    State& state = *state_;
    if (!state.MountsChanged()) {
        return state.places;
    }
    std::map<std::string, DeviceNames> known;
    state.places.clear();
    for (const MountEntry& mount : UserMediaMounts(state.ReadMounts(), state.user)) {
        const std::string key = mount.mountPoint + '\n' + mount.majorMinor + '\n' + mount.source;
        auto found = state.known.find(key);
        const DeviceNames names = found != state.known.end() ? found->second : NamesOf(mount);
        known[key] = names;
        if (names.card) {
            state.places.push_back(
                CardPlace{mount.mountPoint, names.label, names.serial, mount.readOnly});
        }
    }
    state.known = std::move(known);
    return state.places;
}

} // namespace brenvola
