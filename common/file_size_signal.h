#pragma once

namespace brenvola {

// Called first thing by each program. A write past the file size limit of
// the process (ulimit -f) then fails with EFBIG, so that the image layer
// reports it and cleans up as for a full card, instead of the system ending
// the program by SIGXFSZ without a word, the image half rewritten. Windows
// has no such signal.
void IgnoreFileSizeSignal();

} // namespace brenvola
