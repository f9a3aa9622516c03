/*
 * Sets SIGXFSZ to ignored for the whole process, replacing its previous handling.
 */
#include "common/file_size_signal.h"

#include <csignal>

namespace brenvola {

void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace brenvola
