// ConfigImage and its two transfers to and from BRENVOLA.E2P.

#include "image/image_file.h"
#include "image/image_platform.h"

#include <cstring>
#include <utility>

namespace brenvola {

std::uint8_t ConfigImage[ImageSize];

const char* const MessageOpenError = "Erro ao tentar abrir arquivo de configuração";
const char* const MessageReadError = "Erro ao tentar ler arquivo de configuração";
const char* const MessageWriteError = "Erro ao tentar gravar arquivo de configuração";
const char* const MessageCloseError = "Erro ao tentar fechar arquivo de configuração";

namespace {

ImageUi Ui;

// How a transfer tells its caller why it failed.
using FailureSink = const std::function<void(const ImageFailure&)>&;

// One failed step of a transfer, in the order every failure takes: the
// message is handed on, then the file, where still open, is closed (its
// result no longer matters). Returns false, the transfer's result.
bool Fail(FailureSink report, const ImageFailure& failure, ImageFile* openFile = nullptr) {
    if (report) {
        report(failure);
    }
    if (openFile != nullptr) {
        ImageFileClose(openFile);
    }
    return false;
}

// The window's report: the message box, then the close request that ends the
// program.
void ShowFailure(const ImageFailure& failure) {
    if (Ui.showMessage) {
        Ui.showMessage(failure.message);
    }
}

bool EndOnFailure(bool ok) {
    if (!ok && Ui.requestClose) {
        Ui.requestClose();
    }
    return ok;
}

// First use means no image yet: no file, or an empty one. A file that exists
// with content but cannot be read is somebody's configuration and is left
// alone.
bool IsFirstUse(const char* path) {
    return ImagePlatformIsMissingOrEmpty(path);
}

// Opens path for a transfer; false, with the open's message reported, when
// it does not open.
bool OpenForTransfer(const char* path, ImageFile*& file, FailureSink report) {
    const ImageError error = ImageFileOpenTelling(path, ImageSize, file);
    return !error.Failed() || Fail(report, {MessageOpenError, error});
}

// Closes file after a transfer; false, with the close's message reported,
// when the close fails.
bool CloseAfterTransfer(ImageFile* file, FailureSink report) {
    bool changed = false;
    const ImageError error = ImageFileCloseTelling(file, changed);
    return !error.Failed() || Fail(report, {MessageCloseError, error, changed});
}

} // namespace

void ImageSetup(ImageUi ui) {
    Ui = std::move(ui);
}

bool SaveImageFile(const char* path, const std::uint8_t* image,
                   const std::function<void(const ImageFailure&)>& report) {
    ImageFile* file = nullptr;
    if (!OpenForTransfer(path, file, report)) {
        return false;
    }
    for (unsigned long address = 0; address < ImageSize; ++address) {
        if (ImageFileWriteByte(address, image[address], file)) {
            return Fail(report, {MessageWriteError, ImageFileFailure(file), ImageFileChanged(file)},
                        file);
        }
    }
    return CloseAfterTransfer(file, report);
}

bool LoadImageFile(const char* path, std::uint8_t* image,
                   const std::function<void(const ImageFailure&)>& report) {
    std::uint8_t scratch = 0;
    const ImageError peekError = ImageFilePeekByteTelling(path, 0, scratch);
    if (peekError.Failed()) {
        if (!IsFirstUse(path)) {
            return Fail(report, {MessageOpenError, peekError});
        }
        // The erased state of the device's memory.
        std::memset(image, ErasedByte, ImageSize);
        return SaveImageFile(path, image, report);
    }

    ImageFile* file = nullptr;
    if (!OpenForTransfer(path, file, report)) {
        return false;
    }
    for (unsigned long address = 0; address < ImageSize; ++address) {
        if (ImageFileReadByte(address, image[address], file)) {
            return Fail(report, {MessageReadError, ImageFileFailure(file)}, file);
        }
    }
    return CloseAfterTransfer(file, report);
}

bool SaveImage() {
    return EndOnFailure(SaveImageFile(ImageFileName, ConfigImage, ShowFailure));
}

bool LoadImage() {
    return EndOnFailure(LoadImageFile(ImageFileName, ConfigImage, ShowFailure));
}

} // namespace brenvola
