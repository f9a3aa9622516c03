// The card list's cost with nothing changing, and one card's write and
// read-back against the least a program can do (bench/cards/run.sh).
//   brenvola_cards_bench idle FOLDER CARDS SECONDS
//       CARDS folders with an image each, listed and read once, then
//       SECONDS with nothing changing: prints the reads made meanwhile and
//       the processor time of the idle seconds.
//   brenvola_cards_bench write FOLDER ROUNDS [erased]
//       one profile written and read back on FOLDER/BRENVOLA.E2P (which
//       holds what the last round wrote, or with erased is put back to the
//       erased memory, synced, before each round, as a new card holds it),
//       alternated with open, one 2048-byte write, fsync, one read back past
//       the cache and close: prints the medians and their ratio, those of the
//       write's own system calls with no work between them, and the median of
//       each of those calls.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cards/card_image_read.h"
#include "cards/card_list.h"
#include "profile/image_write.h"
#include "profile/profile_check.h"

namespace fs = std::filesystem;
using namespace brenvola;
using Clock = std::chrono::steady_clock;

namespace {

// The profile of the brenvola-image benchmark (bench/cli/measure.py).
constexpr const char* ProfileText =
    R"p({"Serv0": "gprs.example.com", "Port0": 9000, "Serv1": "backup.example.com", "Port1": "9001",)p"
    R"p( "Apn": "zap.vivo.com.br", "User": "vivo", "Senha": "vivo", "Ilive": 5, "Band": "GSM850 PCS (Vivo)",)p"
    R"p( "Mode": true})p";

void PutErased(const fs::path& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const std::string erased(2048, '\xFF');
    out.write(erased.data(), static_cast<std::streamsize>(erased.size()));
}

// The erased memory written over the file's bytes and made durable, as a new
// card holds it: no truncation nor new blocks left for the next sync.
bool EraseInPlace(const std::string& path) {
    const std::vector<std::uint8_t> erased(2048, 0xFF);
    const int fd = ::open(path.c_str(), O_WRONLY);
    const bool ok =
        fd >= 0 && ::pwrite(fd, erased.data(), erased.size(), 0) == 2048 && ::fsync(fd) == 0;
    return fd >= 0 && ::close(fd) == 0 && ok;
}

double ProcessorSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

int Idle(const fs::path& folder, int cards, int seconds) {
    std::vector<std::string> places;
    for (int i = 0; i < cards; ++i) {
        const fs::path place = folder / ("card" + std::to_string(i));
        fs::create_directories(place);
        PutErased(place / "BRENVOLA.E2P");
        fs::last_write_time(place / "BRENVOLA.E2P",
                            fs::file_time_type::clock::now() - std::chrono::hours(1));
        places.push_back(place.string());
    }
    auto reads = std::make_shared<std::atomic<int>>(0);
    CardListOptions options;
    options.systemCards = true; // the window's own list: the mount table is watched too
    options.readImage = [reads](const std::string& path) {
        ++*reads;
        return ReadCardImage(path);
    };
    CardList list(options);
    for (const std::string& place : places) {
        list.AddFolder(place);
    }
    while (*reads < cards) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int readsBefore = *reads;
    const double processorBefore = ProcessorSeconds();
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const double processor = ProcessorSeconds() - processorBefore;
    std::printf("cards %d idle %d s reads %d processor %.3f ms (%.4f%% of one core)\n", cards,
                seconds, *reads - readsBefore, processor * 1000, processor / seconds * 100);
    return 0;
}

// open, one 2048-byte write, fsync, one read back past the cache (O_DIRECT
// on the same descriptor, aligned; where the file system refuses it, a drop
// of the cached pages first), close.
bool Floor(const std::string& path, const std::vector<std::uint8_t>& image) {
    const int fd = ::open(path.c_str(), O_RDWR);
    alignas(4096) static std::uint8_t back[4096];
    bool ok = fd >= 0 && ::pwrite(fd, image.data(), image.size(), 0) == 2048 && ::fsync(fd) == 0;
    if (ok && ::fcntl(fd, F_SETFL, O_DIRECT) != 0) {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
    }
    ok = ok && ::pread(fd, back, sizeof back, 0) == 2048 &&
         std::memcmp(back, image.data(), 2048) == 0;
    return ::close(fd) == 0 && ok;
}

// The system calls of the core's write with its checks, in its order: the
// hold's open, type check, lock, length and check that the name still holds
// the file, and read; the write and its sync; the read-back's own open by
// name past the cache, type check, read and close; the identity of the file
// as written; the held file's close. With step, the time after each call is
// taken; without, nothing comes between them.
constexpr int CallCount = 14;
constexpr const char* CallNames[CallCount] = {"open",
                                              "fstat (type)",
                                              "flock",
                                              "fstat (length)",
                                              "stat (name)",
                                              "pread",
                                              "pwrite",
                                              "fsync",
                                              "open (back)",
                                              "fstat (back)",
                                              "pread (back)",
                                              "close (back)",
                                              "fstat (identity)",
                                              "close"};

bool CallsAlone(const std::string& path, const std::vector<std::uint8_t>& image,
                Clock::time_point* step = nullptr) {
    const int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    alignas(4096) static std::uint8_t back[4096];
    struct stat held {};
    struct stat named {};
    int call = 0;
    const auto took = [&](bool ok) {
        if (step != nullptr) {
            step[call++] = Clock::now();
        }
        return ok;
    };
    const int fd = ::open(path.c_str(), O_RDWR | flags);
    bool ok = took(fd >= 0) && took(::fstat(fd, &held) == 0) &&
              took(::flock(fd, LOCK_EX | LOCK_NB) == 0) && took(::fstat(fd, &held) == 0) &&
              took(::stat(path.c_str(), &named) == 0) && took(::pread(fd, back, 2048, 0) == 2048) &&
              took(::pwrite(fd, image.data(), image.size(), 0) == 2048) && took(::fsync(fd) == 0);
    const int readBack = ::open(path.c_str(), O_RDONLY | O_DIRECT | flags);
    ok = took(ok && readBack >= 0) && took(::fstat(readBack, &named) == 0) &&
         took(::pread(readBack, back, sizeof back, 0) == 2048) &&
         std::memcmp(back, image.data(), 2048) == 0;
    ok = took(::close(readBack) == 0) && ok;
    ok = took(::fstat(fd, &held) == 0) && ok;
    return took(::close(fd) == 0) && ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int Write(const fs::path& folder, int rounds, bool erased) {
    const CheckedProfile profile = CheckProfileText(ProfileText);
    if (!profile.ok) {
        std::fprintf(stderr, "the profile is refused\n");
        return 1;
    }
    fs::create_directories(folder);
    const std::string card = (folder / "BRENVOLA.E2P").string();
    const std::string floor = (folder / "floor.E2P").string();
    const std::string calls = (folder / "calls.E2P").string();
    PutErased(card);
    PutErased(floor);
    PutErased(calls);
    ImageWriteOptions options;
    options.verify = true;
    std::vector<double> ours;
    std::vector<double> least;
    std::vector<double> callsAlone;
    std::vector<double> eachCall[CallCount];
    std::vector<std::uint8_t> written;
    for (int round = 0; round < rounds; ++round) {
        if (erased && !EraseInPlace(card)) {
            std::perror(card.c_str());
            return 1;
        }
        const auto start = Clock::now();
        const ImageWriteResult result = WriteImageChanges(card, profile.changes, options);
        const auto middle = Clock::now();
        if (result.outcome != ImageWriteOutcome::Written) {
            std::fprintf(stderr, "the write failed: outcome %d, error %d/%d\n",
                         static_cast<int>(result.outcome), static_cast<int>(result.error.kind),
                         result.error.code);
            return 1;
        }
        written = result.after;
        const auto floorStart = Clock::now();
        if (!Floor(floor, written)) {
            std::perror(floor.c_str());
            return 1;
        }
        const auto end = Clock::now();
        if (!CallsAlone(calls, written)) {
            std::perror(calls.c_str());
            return 1;
        }
        const auto callsEnd = Clock::now();
        Clock::time_point step[CallCount + 1];
        step[0] = Clock::now();
        if (!CallsAlone(calls, written, step + 1)) {
            std::perror(calls.c_str());
            return 1;
        }
        for (int call = 0; call < CallCount; ++call) {
            eachCall[call].push_back(
                std::chrono::duration<double, std::micro>(step[call + 1] - step[call]).count());
        }
        ours.push_back(std::chrono::duration<double, std::micro>(middle - start).count());
        least.push_back(std::chrono::duration<double, std::micro>(end - floorStart).count());
        callsAlone.push_back(std::chrono::duration<double, std::micro>(callsEnd - end).count());
    }
    const double a = Median(ours);
    const double b = Median(least);
    const double c = Median(callsAlone);
    std::printf("write and verify %.1f us floor %.1f us ratio %.2f; its system calls alone %.1f us "
                "(%.2f)\n",
                a, b, a / b, c, c / b);
    std::printf("  each call, us:");
    for (int call = 0; call < CallCount; ++call) {
        std::printf("%s %s %.2f", call == 0 ? "" : ",", CallNames[call], Median(eachCall[call]));
    }
    std::printf("\n");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "idle") == 0) {
        return Idle(argv[2], std::atoi(argv[3]), std::atoi(argv[4]));
    }
    const bool erased = argc == 5 && std::strcmp(argv[4], "erased") == 0;
    if ((argc == 4 || erased) && std::strcmp(argv[1], "write") == 0) {
        return Write(argv[2], std::atoi(argv[3]), erased);
    }
    std::fprintf(stderr, "usage: %s idle FOLDER CARDS SECONDS | write FOLDER ROUNDS [erased]\n",
                 argv[0]);
    return 2;
}
