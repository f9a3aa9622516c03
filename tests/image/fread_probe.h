#pragma once

// The test program is linked with --wrap=fread: every fread of the image
// layer passes through here, so a test can make the storage fail a read.
struct FreadProbe {
    int calls = 0;
    bool failing = false; // calls after the first passFirst read nothing and
    int passFirst = 0;    // report EIO
};

extern FreadProbe TheFreadProbe;

// Makes every read after the first passFirst fail, for the duration of a test.
struct ScopedReadFailure {
    explicit ScopedReadFailure(int passFirst) { TheFreadProbe = {0, true, passFirst}; }
    ~ScopedReadFailure() { TheFreadProbe = {}; }
    int Calls() const { return TheFreadProbe.calls; }
};
