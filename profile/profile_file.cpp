// A profile's file, read whole up to the limit.

#include "profile/profile_file.h"

#include "image/image_read.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace brenvola {

namespace {

// Reads a profile of at most ProfileSizeLimit bytes, and one byte more to
// tell a larger one, which is refused unread.
ProfileFile ReadStream(std::FILE* stream) {
    ProfileFile file;
    // Unbuffered, each read asks for no more than is still taken: a buffered
    // stream would read a whole block past the limit out of a pipe.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    char buffer[4096];
    std::size_t got = 0;
    while (file.text.size() <= ProfileSizeLimit &&
           (got = std::fread(buffer, 1,
                             std::min(sizeof buffer, ProfileSizeLimit + 1 - file.text.size()),
                             stream)) > 0) {
        file.text.append(buffer, got);
    }
    if (std::ferror(stream) != 0) {
        file.outcome = ProfileFileOutcome::Failed;
        file.error = ImageErrorFromCode(errno);
        file.text.clear();
    } else if (file.text.size() > ProfileSizeLimit) {
        file.outcome = ProfileFileOutcome::TooLarge;
        file.text.clear();
    } else {
        file.outcome = ProfileFileOutcome::Read;
    }
    return file;
}

} // namespace

ProfileFile ReadProfileFile(const std::string& path) {
    // A pipe's open waits for its writer; anything else opens as an image
    // does, a regular file only.
    std::error_code ignored;
    std::FILE* stream = nullptr;
    ImageError error;
    if (std::filesystem::is_fifo(std::filesystem::u8path(path), ignored)) {
        stream = std::fopen(path.c_str(), "rb");
        if (stream == nullptr) {
            error = ImageErrorFromCode(errno);
        }
    } else {
        stream = ImageOpenOtherFile(path.c_str(), error);
    }
    if (stream == nullptr) {
        ProfileFile file;
        file.outcome = error.kind == ImageErrorKind::NotRegularFile
                           ? ProfileFileOutcome::NotFileNorPipe
                           : ProfileFileOutcome::Failed;
        file.error = error;
        return file;
    }
    ProfileFile file = ReadStream(stream);
    std::fclose(stream);
    return file;
}

ProfileFile ReadProfileStandardInput() {
    return ReadStream(stdin);
}

} // namespace brenvola
