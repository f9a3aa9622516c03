#pragma once

// The test program is linked with --wrap=fsync: every fsync of the image
// layer passes through here, so tests can count them and make them fail.
struct FsyncProbe {
    int calls = 0;       // of files
    int folderCalls = 0; // of folders
    int failWith = 0;    // errno to fail with; 0 passes the call through
};

extern FsyncProbe TheFsyncProbe;

// Resets the probe for the duration of a test.
struct ScopedFsyncProbe {
    explicit ScopedFsyncProbe(int failWith = 0) { TheFsyncProbe = {0, 0, failWith}; }
    ~ScopedFsyncProbe() { TheFsyncProbe = {}; }
    int Calls() const { return TheFsyncProbe.calls; }
    int FolderCalls() const { return TheFsyncProbe.folderCalls; }
};
