// A card that cannot be written: as root a read-only bind mount of the
// folder in a mount namespace of a child's own (root is not stopped by file
// modes); otherwise, or where namespaces are refused, the folder and file
// as nobody, who may not write them.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "card_list_watch.h"
#include "card_test_support.h"
#include "child_limits_posix.h"
#include "image_bytes.h"
#include "work_folder.h"

using namespace brenvola;

namespace {

enum class ReadOnlyWay { BindMount, Nobody };

// The folder made read-only in this (forked) child: empty, or why not.
std::string MakeReadOnly(const std::string& folder, ReadOnlyWay way) {
    if (way == ReadOnlyWay::Nobody) {
        if (::geteuid() != 0) {
            // An ordinary user is stopped by the modes themselves.
            for (const char* name : {"/erased/BRENVOLA.E2P", "/long/BRENVOLA.E2P"}) {
                ::chmod((folder + name).c_str(), 0444);
            }
            for (const char* name : {"/erased", "/none", "/long"}) {
                ::chmod((folder + name).c_str(), 0555);
            }
        }
        return DropToUnprivilegedUser();
    }
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return std::string("skip: no read-only bind mount here: ") + std::strerror(errno);
    }
    return {};
}

// What the child found, "" when every card was read-only holding what it holds.
std::string CheckInChild(const std::string& folders, ReadOnlyWay way) {
    const std::string why = MakeReadOnly(folders, way);
    if (!why.empty()) {
        return why;
    }
    const struct {
        const char* name;
        CardStateKind held;
    } cards[] = {{"erased", CardStateKind::Erased},
                 {"none", CardStateKind::NoImage},
                 {"long", CardStateKind::NotAnImage}};
    WatchedCardList watched;
    for (const auto& card : cards) {
        watched.list().AddFolder(folders + "/" + card.name);
    }
    std::string found;
    for (const auto& card : cards) {
        const std::optional<Card> seen =
            watched.WaitForState(folders + "/" + card.name, CardStateKind::ReadOnly);
        if (!seen) {
            found += std::string(card.name) + ": never ReadOnly; ";
        } else if (seen->state.held != card.held) {
            found += std::string(card.name) + ": holds " + StateName(seen->state.held) + "; ";
        }
    }
    return found;
}

// Runs CheckInChild in a forked child and returns its message.
std::string RunInChild(const std::string& folders, ReadOnlyWay way) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        const std::string message = CheckInChild(folders, way);
        (void)!::write(pipe[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string message;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) {
        return "the child did not end by itself";
    }
    return message;
}

} // namespace

TEST(CardReadOnly, AReadOnlyCardSaysSoAndWhatItHolds) {
    WorkFolder work;
    const std::string folders = MakeCardFolder("cards");
    PutCardImage(MakeCardFolder("cards/erased"), ErasedImage());
    MakeCardFolder("cards/none");
    PutCardImage(MakeCardFolder("cards/long"), ImageBytes(5000, 0xFF));

    std::string message = RunInChild(folders, ReadOnlyWay::BindMount);
    if (message.rfind("skip:", 0) == 0) {
        message = RunInChild(folders, ReadOnlyWay::Nobody);
    }
    EXPECT_EQ(message, "");
}

TEST(CardReadOnly, AWritableCardIsNotReadOnly) {
    WorkFolder work;
    const std::string folder = MakeCardFolder("card");
    WatchedCardList watched;
    watched.list().AddFolder(folder);
    const std::optional<Card> card = watched.WaitForCard(
        folder, [](const Card& card) { return card.state.kind != CardStateKind::Reading; });
    ASSERT_TRUE(card);
    EXPECT_EQ(card->state.kind, CardStateKind::NoImage);
}
