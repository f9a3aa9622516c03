/*
 * Stands between a test and the Win32 file calls so that unbuffered reads can be counted, checked
 * and refused. The linker's wrap option sends the program's import pointers for CreateFileW,
 * ReadFile and CloseHandle to the Probe functions, which pass calls on through the __real
 * pointers. An open with FILE_FLAG_NO_BUFFERING records the handle with its sector size, a read
 * looks the handle up there, and a close forgets it. Switches and counters live in the global
 * TheUnbufferedReadProbe; while it is inactive, calls pass through uncounted.
 */
#include "unbuffered_read_probe.h"

#include <cstdint>
#include <map>
#include <string>
#include <windows.h>

UnbufferedReadProbe TheUnbufferedReadProbe;

namespace {

using CreateFileWType = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD, DWORD,
                                        HANDLE);
using ReadFileType = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD, LPOVERLAPPED);
using CloseHandleType = BOOL(WINAPI*)(HANDLE);

// The unbuffered handles open now, with their volume's sector; never
// destroyed, as a handle may close at the program's end.
std::map<HANDLE, DWORD>& Unbuffered() {
    static auto* handles = new std::map<HANDLE, DWORD>;
    return *handles;
}

// The sector belongs to the volume that holds the path, so its root is found first; 512 is the
// fallback when either call fails.
DWORD VolumeSector(LPCWSTR path) {
    wchar_t volume[MAX_PATH + 1];
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD clusters = 0;
    if (GetVolumePathNameW(path, volume, MAX_PATH + 1) &&
        GetDiskFreeSpaceW(volume, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters)) {
        return bytesPerSector;
    }
    return 512;
}

} // namespace

extern "C" {

extern CreateFileWType __real___imp_CreateFileW;
extern ReadFileType __real___imp_ReadFile;
extern CloseHandleType __real___imp_CloseHandle;

HANDLE WINAPI ProbeCreateFileW(LPCWSTR path, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags,
                               HANDLE templateFile) {
    UnbufferedReadProbe& probe = TheUnbufferedReadProbe;
    const bool noBuffering = (flags & FILE_FLAG_NO_BUFFERING) != 0;
    if (probe.active && noBuffering && probe.refuseUnbuffered) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE handle =
        __real___imp_CreateFileW(path, access, share, security, disposition, flags, templateFile);
    if (probe.active && noBuffering && handle != INVALID_HANDLE_VALUE) {
        // The map and the volume queries may change the last error, which CreateFileW sets even on
        // success (ERROR_ALREADY_EXISTS for OPEN_ALWAYS), so the caller's value is kept across
        // them.
        const DWORD error = GetLastError();
        Unbuffered()[handle] = VolumeSector(path);
        SetLastError(error);
    }
    return handle;
}

BOOL WINAPI ProbeReadFile(HANDLE handle, LPVOID buffer, DWORD length, LPDWORD read,
                          LPOVERLAPPED at) {
    UnbufferedReadProbe& probe = TheUnbufferedReadProbe;
    const auto found = Unbuffered().find(handle);
    if (probe.active && found != Unbuffered().end()) {
        const DWORD sector = found->second;
        // The low half of the offset is enough: the high half counts multiples of 2^32, which a
        // power-of-two sector divides.
        const DWORD offset = at != nullptr ? at->Offset : 0;
        // With 512-byte sectors a length of 2048 passes, while 1120 leaves 96 over and fails
        // without reaching ReadFile.
        if (reinterpret_cast<std::uintptr_t>(buffer) % sector != 0 || length % sector != 0 ||
            offset % sector != 0) {
            ++probe.ruleBroken;
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        ++probe.unbufferedReads;
    } else if (probe.active) {
        ++probe.bufferedReads;
    }
    return __real___imp_ReadFile(handle, buffer, length, read, at);
}

BOOL WINAPI ProbeCloseHandle(HANDLE handle) {
    // Forgotten before the close, since Windows may give the same handle value to the next file
    // opened, perhaps a buffered one.
    Unbuffered().erase(handle);
    return __real___imp_CloseHandle(handle);
}

CreateFileWType __wrap___imp_CreateFileW = ProbeCreateFileW;
ReadFileType __wrap___imp_ReadFile = ProbeReadFile;
CloseHandleType __wrap___imp_CloseHandle = ProbeCloseHandle;

} // extern "C"
