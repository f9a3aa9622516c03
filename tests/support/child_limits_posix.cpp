#include "child_limits_posix.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace brenvola {

namespace {

constexpr uid_t UnprivilegedUid = 65534; // nobody
constexpr gid_t UnprivilegedGid = 65534; // nogroup

} // namespace

std::string DropToUnprivilegedUser() {
    if (::geteuid() != 0) {
        return {}; // already an ordinary user
    }
    if (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedGid) != 0 ||
        ::setuid(UnprivilegedUid) != 0) {
        return "cannot drop root privileges here: " + std::string(std::strerror(errno));
    }
    return {};
}

std::string LimitFileSize(unsigned long bytes) {
    // As a shell leaves it: a program that does not ignore the signal itself
    // is ended by it.
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return "cannot limit the file size: " + std::string(std::strerror(errno));
    }
    return {};
}

void GiveFolderToUnprivilegedUser() {
    if (::geteuid() != 0) {
        return;
    }
    ::lchown(".", UnprivilegedUid, UnprivilegedGid);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
        ::lchown(entry.path().c_str(), UnprivilegedUid, UnprivilegedGid);
    }
}

} // namespace brenvola
