#include "image/image_error.h"

#include <cerrno>

namespace brenvola {

ImageError ImageErrorFromCode(int code) {
    switch (code) {
    case 0:
        return {ImageErrorKind::InputOutput, EIO};
    case ENOENT:
        return {ImageErrorKind::Missing, code};
    case EISDIR:
        return {ImageErrorKind::Folder, code};
    case EBUSY:
        return {ImageErrorKind::InUse, code};
    case EACCES:
    case EPERM:
        return {ImageErrorKind::Permission, code};
    case EROFS:
        return {ImageErrorKind::ReadOnly, code};
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return {ImageErrorKind::NoSpace, code};
    case EFBIG:
        return {ImageErrorKind::TooLarge, code};
    case EINTR:
        return {ImageErrorKind::Interrupted, code};
    case EIO:
        return {ImageErrorKind::InputOutput, code};
    case EEXIST:
        return {ImageErrorKind::Exists, code};
    case ENOTSUP:
#if defined(EOPNOTSUPP) && EOPNOTSUPP != ENOTSUP
    case EOPNOTSUPP:
#endif
        return {ImageErrorKind::NotSupported, code};
    case ENODEV:
    case ENXIO:
#ifdef ESTALE
    case ESTALE:
#endif
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
        return {ImageErrorKind::Gone, code};
    default:
        return {ImageErrorKind::System, code};
    }
}

} // namespace brenvola
