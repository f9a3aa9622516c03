/*
 * Lists the user's mounted cards from /proc/self/mountinfo, doing the work again only when the
 * mount table has changed. List asks MountsChanged first, reads the table through the same
 * descriptor, and takes each mount's names from the last pass or looks them up. State carries the
 * descriptor, the last list and the known names between calls.
 */
#include "cards/card_source.h"

#include <cstdlib>
#include <map>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

#include "cards/card_mounts.h"

namespace brenvola {

namespace {

std::string UserName() {
    if (const passwd* entry = ::getpwuid(::geteuid())) {
        return entry->pw_name;
    }
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

} // namespace

struct SystemCardSource::State {
    int mountinfo = -1;
    std::string user = UserName();
    std::vector<CardPlace> places;
    // By mount point and device, so that a new card mounted at the same
    // place is looked at afresh.
    std::map<std::string, MountNames> known;

    bool MountsChanged() {
        // The first call reports a change so that List fills its list. A failed open is tried
        // again at the next call.
        if (mountinfo < 0) {
            mountinfo = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            return mountinfo >= 0;
        }
        // The kernel marks the table with POLLPRI when a mount comes or goes.
        pollfd watch{mountinfo, POLLPRI, 0};
        // A timeout of 0 makes poll return at once, so List does not wait for a change.
        return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
    }

    // The descriptor stays open between calls, so it must be rewound or the second read would
    // start at the end.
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
    std::map<std::string, MountNames> known;
    state.places.clear();
    for (const MountEntry& mount : UserMediaMounts(state.ReadMounts(), state.user)) {
        const std::string key = mount.mountPoint + '\n' + mount.majorMinor + '\n' + mount.source;
        auto found = state.known.find(key);
        const MountNames names = found != state.known.end() ? found->second : NamesOfMount(mount);
        known[key] = names;
        if (names.card) {
            state.places.push_back(
                CardPlace{mount.mountPoint, names.label, names.serial, mount.readOnly});
        }
    }
    // Keeps only the mounts of this pass: a card that was gone for one pass has its names looked
    // up again.
    state.known = std::move(known);
    return state.places;
}

} // namespace brenvola
