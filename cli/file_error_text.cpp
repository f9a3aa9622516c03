#include "cli/file_error_text.h"

#include <cerrno>
#include <cstring>

namespace brenvola {

std::string FileErrorText(const ImageError& error) {
    switch (error.kind) {
    case ImageErrorKind::NotRegularFile:
        return "not a regular file";
    case ImageErrorKind::LinkTargetMissing:
        return "the link's target is missing";
    case ImageErrorKind::FolderMissing:
        return "the folder does not exist";
    case ImageErrorKind::EmptyName:
        return "empty file name";
    case ImageErrorKind::InUse:
        return "in use by another program";
    default:
        return std::strerror(error.code != 0 ? error.code : EIO);
    }
}

} // namespace brenvola
