// libFuzzer target over profiles: any input is a profile for
// brenvola-image set, applied to one image. Only the documented outcomes
// may follow: the image written with settings the window would save (0),
// refused by the server checks (1) or the profile refused (2), the image
// then left byte for byte as it was; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "image/image_file.h"
#include "image/image_layout.h"
#include "image/image_read.h"
#include "image/server_checks.h"

using namespace brenvola;

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

std::string Folder() {
    static const std::string folder = [] {
        char pattern[] = "/tmp/brenvola-fuzz-profile-XXXXXX";
        const char* shm = std::getenv("BRENVOLA_FUZZ_DIR");
        std::string made = shm != nullptr ? std::string(shm) : std::string(mkdtemp(pattern));
        return made;
    }();
    return folder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr || std::fwrite(data, 1, size, f) != size || std::fclose(f) != 0) {
        Fail("cannot write the fuzz folder");
    }
}

std::vector<std::uint8_t> ReadImage(const std::string& path) {
    std::vector<std::uint8_t> image(ImageSize);
    std::size_t length = 0;
    if (ImageReadFile(path.c_str(), image.data(), length).Failed() || length != ImageSize) {
        Fail("the image went missing or changed its size");
    }
    return image;
}

// Server 1 given, so that a profile can pass the server checks.
std::vector<std::uint8_t> StartImage() {
    std::vector<std::uint8_t> image(ImageSize, 0xFF);
    SettingValues values = ImageDecodeSettings(image.data());
    values[SettingId::Serv0].text = "srv.example";
    values[SettingId::Port0].text = "5000";
    ImageEncodeSettings(values, image.data());
    return image;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> start = StartImage();
    const std::string profile = Folder() + "/profile.json";
    const std::string card = Folder() + "/card.e2p";
    WriteFile(profile, data, size);
    WriteFile(card, start.data(), start.size());

    SetOptions options;
    options.profileGiven = true;
    options.profile = profile;
    options.files = {card};
    const ExitStatus status = RunSet(options);
    const std::vector<std::uint8_t> after = ReadImage(card);

    switch (status) {
    case ExitStatus::Ok: {
        // Written as the window saves: what it holds decodes to settings the
        // save accepts, and encoding them again gives the same bytes.
        const SettingValues values = ImageDecodeSettings(after.data());
        if (!ServerProblemList(values).empty() || values[SettingId::Dns].text.empty()) {
            Fail("an image was written that the window would not save");
        }
        std::vector<std::uint8_t> again(ImageSize);
        ImageEncodeSettings(values, again.data());
        if (again != after) {
            Fail("the written image does not read back as itself");
        }
        break;
    }
    case ExitStatus::Found:
    case ExitStatus::Failure:
        if (after != start) {
            Fail("a refused profile changed the image");
        }
        break;
    default:
        Fail("an undocumented exit status");
    }
    return 0;
}
