#pragma once

// The Windows test program is linked with --wrap=__imp_CreateFileW,
// --wrap=__imp_ReadFile and --wrap=__imp_CloseHandle: the image layer's
// opens and reads pass through here while a probe is active. Wine opens an
// unbuffered handle as any other and reads it through Linux's cache, taking
// any buffer; the probe holds such a handle's reads to Windows' rule (the
// buffer's address, the offset and the length whole multiples of the
// volume's sector) and fails the others as Windows does
// (ERROR_INVALID_PARAMETER).
struct UnbufferedReadProbe {
    bool active = false;
    bool refuseUnbuffered = false; // an unbuffered open fails, as on a volume without it
    int unbufferedReads = 0;       // reads of an unbuffered handle that kept the rule
    int ruleBroken = 0;            // reads of an unbuffered handle refused for the rule
    int bufferedReads = 0;         // reads of any other handle
};

extern UnbufferedReadProbe TheUnbufferedReadProbe;

// Activates the probe for the duration of a test.
struct ScopedUnbufferedReadProbe {
    explicit ScopedUnbufferedReadProbe(bool refuseUnbuffered = false) {
        TheUnbufferedReadProbe = {};
        TheUnbufferedReadProbe.active = true;
        TheUnbufferedReadProbe.refuseUnbuffered = refuseUnbuffered;
    }
    ~ScopedUnbufferedReadProbe() { TheUnbufferedReadProbe = {}; }
};
