// One image rewritten with a profile's changes, as set and the series window
// write it.

#include "profile/image_write.h"

#include "image/image_layout.h"
#include "image/image_read_back.h"
#include "image/setting_rules.h"

#include <algorithm>
#include <cstring>

namespace brenvola {

bool MeetsExpectation(const ImageExpectation& expected, std::uint64_t size,
                      const std::uint8_t* image) {
    switch (expected.kind) {
    case ImageExpectation::Kind::Anything:
        return true;
    case ImageExpectation::Kind::Blank:
        return size == 0 ||
               (size == ImageSize && std::all_of(image, image + ImageSize, [](std::uint8_t byte) {
                    return byte == ErasedByte;
                }));
    case ImageExpectation::Kind::Exactly:
        if (size != expected.size) {
            return false;
        }
        return size == 0 || (expected.image.size() == ImageSize &&
                             std::equal(image, image + ImageSize, expected.image.begin()));
    }
    return false;
}

namespace {

// The write of the image held, its first bytes in image: result filled but
// for the identity. False when a new image's name was taken meanwhile, and
// nothing was written: the caller holds the image again.
bool WriteHeld(HeldImage& held, const std::string& path, const std::vector<SettingChange>& changes,
               const ImageWriteOptions& options, std::uint8_t* image, ImageWriteResult& result) {
    result.wasNew = held.IsNew();
    // A batch over a card folder must not turn a log or a photo into an
    // image.
    if (result.size != 0 && result.size != ImageSize && !options.anySize) {
        result.outcome = ImageWriteOutcome::NotAnImage;
        return true;
    }
    if (!MeetsExpectation(options.expected, result.size, image)) {
        // Not what the user was shown (another card, another image): the
        // caller reads it again.
        result.before.assign(image, image + ImageSize);
        result.outcome = ImageWriteOutcome::Changed;
        return true;
    }
    if (result.size == 0) {
        // No image yet: the first use starts from the erased memory.
        std::memset(image, ErasedByte, ImageSize);
    }
    result.before.assign(image, image + ImageSize);

    SettingValues values = WithChanges(ImageDecodeSettings(image), changes);
    result.problems = PrepareSave(values, image);
    if (!result.problems.empty()) {
        result.outcome = ImageWriteOutcome::Refused;
        return true;
    }
    result.after.assign(image, image + ImageSize);
    const HeldSave save = held.Save(image);
    if (save.result == HeldSaveResult::NameTaken) {
        return false;
    }
    if (save.result != HeldSaveResult::Saved) {
        result.outcome = save.result == HeldSaveResult::PartlyWritten
                             ? ImageWriteOutcome::PartlyWritten
                             : ImageWriteOutcome::NotWritten;
        result.error = save.error;
        return true;
    }
    const std::size_t length =
        result.size < ImageSize ? static_cast<std::size_t>(result.size) : ImageSize;
    result.report = ReportRewrite(result.before.data(), length, image, changes);
    result.outcome = ImageWriteOutcome::Written;
    if (options.verify) {
        // Read back while the hold still keeps other runs away.
        ReadBack back = ReadBackImage(path.c_str(), image);
        if (!back.same) {
            result.outcome = ImageWriteOutcome::VerifyFailed;
            result.error = back.error;
            result.firstDifference = back.firstDifference;
            result.readBack = std::move(back.bytes);
        }
    }
    return true;
}

} // namespace

ImageWriteResult WriteImageChanges(const std::string& path,
                                   const std::vector<SettingChange>& changes,
                                   const ImageWriteOptions& options) {
    ImageWriteResult result;
    std::uint8_t image[ImageSize];
    HeldImage held;
    // A new image whose name another run took meanwhile is rewritten as that
    // run left it, as any existing image.
    for (;;) {
        result = ImageWriteResult{};
        result.error = held.Take(path.c_str(), options.create, options.waitMs, image, result.size);
        if (result.error.Failed()) {
            result.outcome = ImageWriteOutcome::NotTaken;
            return result;
        }
        if (WriteHeld(held, path, changes, options, image, result)) {
            // The file's identity as this write leaves it, taken while the
            // hold still keeps every other run away.
            result.identityKnown = !held.Identity(result.identity).Failed();
            return result;
        }
    }
}

} // namespace brenvola
