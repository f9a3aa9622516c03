/*
 * Stands between the callers of fread and the real function, and once armed turns reads into
 * storage errors.
 */
#include "fread_probe.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>

FreadProbe TheFreadProbe;

extern "C" std::size_t __real_fread(void* buffer, std::size_t size, std::size_t count,
                                    std::FILE* stream);

extern "C" std::size_t __wrap_fread(void* buffer, std::size_t size, std::size_t count,
                                    std::FILE* stream) {
    // Calls are counted only while failing is set. With passFirst 1, call 0 passes and call 1
    // fails.
    if (!TheFreadProbe.failing || TheFreadProbe.calls++ < TheFreadProbe.passFirst) {
        return __real_fread(buffer, size, count, stream);
    }
    errno = EIO;
    return 0;
}
