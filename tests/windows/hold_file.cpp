// hold_file.exe [--lock-first-byte] FILE: opens FILE for reading and writing
// sharing nothing, as a program that keeps a file to itself does (or, with
// --lock-first-byte, shared with every reader and writer but with its first
// byte locked, as a database or a backup tool does), prints "held" and keeps
// it until its standard input ends. Status 1 when the file could not be
// opened or locked.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    const bool lockFirstByte = argc == 3 && std::wcscmp(argv[1], L"--lock-first-byte") == 0;
    if (argc != 2 && !lockFirstByte) {
        return 2;
    }
    const DWORD sharing = lockFirstByte ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
    HANDLE file = CreateFileW(argv[argc - 1], GENERIC_READ | GENERIC_WRITE, sharing, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    OVERLAPPED first{};
    if (lockFirstByte &&
        !LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &first)) {
        CloseHandle(file);
        return 1;
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::fgetc(stdin) != EOF) {
    }
    CloseHandle(file);
    return 0;
}
