// define_drive.exe LETTER FOLDER | define_drive.exe LETTER --remove
// Under Wine: defines drive LETTER: as a removable drive on FOLDER (a path of
// the machine Wine runs on), or removes it, through Wine's mount manager as
// winecfg does. A drive made so appears to running programs within a
// second, as an inserted card does; a link made under dosdevices does not.
// Defining a letter that is in use puts the new folder behind it, as a card
// swapped in the same reader. Status 0 when done, 1 when the mount manager
// refused, 2 on wrong arguments.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <winioctl.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace {

// Wine's own extension of the mount manager (its ddk/mountmgr.h), which
// MinGW's headers describe in an older form.
const DWORD DefineUnixDrive =
    CTL_CODE(static_cast<DWORD>('m'), 32, METHOD_BUFFERED, FILE_READ_ACCESS | FILE_WRITE_ACCESS);

struct UnixDrive {
    ULONG size;
    ULONG type; // DRIVE_REMOVABLE, or DRIVE_NO_ROOT_DIR to remove
    ULONG fsType;
    DWORD serial;
    ULONGLONG unixDevice;
    WCHAR letter;
    USHORT mountPointOffset; // a NUL-terminated UTF-8 path after the struct
    USHORT deviceOffset;
    USHORT labelOffset;
};

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || std::wcslen(argv[1]) != 1 || !std::iswalpha(argv[1][0])) {
        return 2;
    }
    const bool remove = std::wcscmp(argv[2], L"--remove") == 0;
    std::vector<char> folder;
    if (!remove) {
        const int bytes =
            WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, nullptr, 0, nullptr, nullptr);
        folder.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, argv[2], -1, folder.data(), bytes, nullptr, nullptr);
    }
    std::vector<char> request(sizeof(UnixDrive) + folder.size());
    UnixDrive drive{};
    drive.size = static_cast<ULONG>(request.size());
    drive.type = remove ? DRIVE_NO_ROOT_DIR : DRIVE_REMOVABLE;
    drive.letter = static_cast<WCHAR>(std::towlower(argv[1][0]));
    drive.mountPointOffset = remove ? 0 : static_cast<USHORT>(sizeof(UnixDrive));
    std::memcpy(request.data(), &drive, sizeof drive);
    std::copy(folder.begin(), folder.end(), request.begin() + sizeof(UnixDrive));

    HANDLE manager =
        CreateFileW(L"\\\\.\\MountPointManager", GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (manager == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "define_drive: no mount manager (error %lu)\n", GetLastError());
        return 1;
    }
    DWORD returned = 0;
    const BOOL done =
        DeviceIoControl(manager, DefineUnixDrive, request.data(),
                        static_cast<DWORD>(request.size()), nullptr, 0, &returned, nullptr);
    const DWORD error = GetLastError();
    CloseHandle(manager);
    if (!done) {
        std::fprintf(stderr, "define_drive: refused (error %lu)\n", error);
        return 1;
    }
    return 0;
}
