// ConfigImage and its two transfers to and from BRENVOLA.E2P.

#include "image/image_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>

std::uint8_t ConfigImage[ImageSize];

const char* const ImageFileName = "./BRENVOLA.E2P";

const char* const MessageOpenError = "Erro ao tentar abrir arquivo de configuração";
const char* const MessageReadError = "Erro ao tentar ler arquivo de configuração";
const char* const MessageWriteError = "Erro ao tentar gravar arquivo de configuração";
const char* const MessageCloseError = "Erro ao tentar fechar arquivo de configuração";

namespace {

ImageUi Ui;

// Every file failure ends the program: show the message, close the file if
// it is open (its result no longer matters), then ask the main window to close.
void ReportFailure(const char* message, ImageFile* openFile = nullptr) {
    if (Ui.showMessage) {
        Ui.showMessage(message);
    }
    if (openFile != nullptr) {
        ImageFileClose(openFile);
    }
    if (Ui.requestClose) {
        Ui.requestClose();
    }
}

// First use means no image yet: no file, or an empty one. A file that exists
// with content but cannot be read is somebody's configuration and is left
// alone.
bool IsFirstUse(const char* path) {
    struct stat info {};
    if (::stat(path, &info) != 0) {
        return errno == ENOENT;
    }
    return S_ISREG(info.st_mode) && info.st_size == 0;
}

} // namespace

void ImageSetup(ImageUi ui) {
    Ui = std::move(ui);
}

bool SaveImage() {
    ImageFile* file = nullptr;
    if (ImageFileOpen(ImageFileName, ImageSize, file)) {
        ReportFailure(MessageOpenError);
        return false;
    }
    for (unsigned long address = 0; address < ImageSize; ++address) {
        if (ImageFileWriteByte(address, ConfigImage[address], file)) {
            ReportFailure(MessageWriteError, file);
            return false;
        }
    }
    if (ImageFileClose(file)) {
        ReportFailure(MessageCloseError);
        return false;
    }
    return true;
}

bool LoadImage() {
    std::uint8_t scratch = 0;
    if (ImageFilePeekByte(ImageFileName, 0, scratch)) {
        if (!IsFirstUse(ImageFileName)) {
            ReportFailure(MessageOpenError);
            return false;
        }
        // The erased state of the device's memory.
        std::memset(ConfigImage, 0xFF, ImageSize);
        return SaveImage();
    }

    ImageFile* file = nullptr;
    if (ImageFileOpen(ImageFileName, ImageSize, file)) {
        ReportFailure(MessageOpenError);
        return false;
    }
    for (unsigned long address = 0; address < ImageSize; ++address) {
        if (ImageFileReadByte(address, ConfigImage[address], file)) {
            ReportFailure(MessageReadError, file);
            return false;
        }
    }
    if (ImageFileClose(file)) {
        ReportFailure(MessageCloseError);
        return false;
    }
    return true;
}
