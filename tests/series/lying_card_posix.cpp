/*
 * Changes one byte of a matching file right after its sync has succeeded, while the caller still
 * gets the result of the real sync. The constructor sets suffix, offset and byte under the lock
 * that the wrapper also takes; the destructor empties the suffix, which ends the lying. These
 * settings are global, so only one object can be in force at a time.
 */
#include "lying_card.h"

#include <atomic>
#include <climits>
#include <mutex>
#include <unistd.h>

extern "C" int __real_fsync(int fd);

namespace {

std::mutex lock;
std::string lyingSuffix;
long lyingOffset = 0;
std::uint8_t lyingByte = 0;
std::atomic<bool> lied{false};

// The name of an open file, from the kernel.
std::string NameOf(int fd) {
    char name[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), name, sizeof name);
    return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string();
}

} // namespace

extern "C" int __wrap_fsync(int fd) {
    const int result = __real_fsync(fd);
    std::lock_guard<std::mutex> hold(lock);
    const std::string name = lyingSuffix.empty() ? std::string() : NameOf(fd);
    if (result == 0 && !name.empty() && name.size() >= lyingSuffix.size() &&
        name.compare(name.size() - lyingSuffix.size(), lyingSuffix.size(), lyingSuffix) == 0) {
        const std::uint8_t other = lyingByte;
        // Calls the real sync by name: plain fsync would enter this wrapper again and meet the
        // lock it already holds.
        if (::pwrite(fd, &other, 1, lyingOffset) == 1 && __real_fsync(fd) == 0) {
            lied = true;
        }
    }
    return result;
}

LyingCard::LyingCard(const std::string& suffix, long offset, std::uint8_t byte) {
    std::lock_guard<std::mutex> hold(lock);
    lyingSuffix = suffix;
    lyingOffset = offset;
    lyingByte = byte;
    lied = false;
}

LyingCard::~LyingCard() {
    std::lock_guard<std::mutex> hold(lock);
    lyingSuffix.clear();
}

bool LyingCard::Lied() const {
    return lied;
}
