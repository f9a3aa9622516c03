// ConfigImage and its two transfers to and from BRENVOLA.E2P.

#include "image/image_file.h"
#include "image/image_platform.h"

#include <cerrno>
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

// How a transfer tells its caller why it failed: the message, then the file
// is closed (its result no longer matters), in that order.
using FailureSink = const std::function<void(const ImageFailure&)>&;

void ReportFailure(FailureSink report, const char* message, int error,
                   ImageFile* openFile = nullptr, bool partlyWritten = false) {
    if (report) {
        report(ImageFailure{message, error, partlyWritten});
    }
    if (openFile != nullptr) {
        ImageFileClose(openFile);
    }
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

} // namespace

std::string ImageErrorText(int error) {
    switch (error) {
    case ImageNotRegularFile:
        return "not a regular file";
    case ImageLinkTargetMissing:
        return "the link's target is missing";
    case ImageFolderMissing:
        return "the folder does not exist";
    case ImageEmptyName:
        return "empty file name";
    case EBUSY:
        return "in use by another program";
    default:
        return ImagePlatformErrorText(error != 0 ? error : EIO);
    }
}

void ImageSetup(ImageUi ui) {
    Ui = std::move(ui);
}

bool SaveImageFile(const char* path, const std::uint8_t* image,
                   const std::function<void(const ImageFailure&)>& report) {
    ImageFile* file = nullptr;
    errno = 0;
    if (ImageFileOpen(path, ImageSize, file)) {
        ReportFailure(report, MessageOpenError, errno);
        return false;
    }
    for (unsigned long address = 0; address < ImageSize; ++address) {
        errno = 0;
        if (ImageFileWriteByte(address, image[address], file)) {
            ReportFailure(report, MessageWriteError, errno, file, ImageFileChanged(file));
            return false;
        }
    }
    errno = 0;
    bool changed = false;
    if (ImageFileCloseTelling(file, changed)) {
        ReportFailure(report, MessageCloseError, errno, nullptr, changed);
        return false;
    }
    return true;
}

bool LoadImageFile(const char* path, std::uint8_t* image,
                   const std::function<void(const ImageFailure&)>& report) {
    std::uint8_t scratch = 0;
    errno = 0;
    if (ImageFilePeekByte(path, 0, scratch)) {
        const int peekError = errno;
        if (!IsFirstUse(path)) {
            ReportFailure(report, MessageOpenError, peekError);
            return false;
        }
        // The erased state of the device's memory.
        std::memset(image, 0xFF, ImageSize);
        return SaveImageFile(path, image, report);
    }

    ImageFile* file = nullptr;
    errno = 0;
    if (ImageFileOpen(path, ImageSize, file)) {
        ReportFailure(report, MessageOpenError, errno);
        return false;
    }
    for (unsigned long address = 0; address < ImageSize; ++address) {
        errno = 0;
        if (ImageFileReadByte(address, image[address], file)) {
            ReportFailure(report, MessageReadError, errno, file);
            return false;
        }
    }
    errno = 0;
    if (ImageFileClose(file)) {
        ReportFailure(report, MessageCloseError, errno);
        return false;
    }
    return true;
}

bool SaveImage() {
    return EndOnFailure(SaveImageFile(ImageFileName, ConfigImage, ShowFailure));
}

bool LoadImage() {
    return EndOnFailure(LoadImageFile(ImageFileName, ConfigImage, ShowFailure));
}

} // namespace brenvola
