/*
 * Runs two process-wide preparations before RunApplication, whose result becomes the exit status.
 */
#include "app/run_application.h"
#include "common/dll_search.h"
#include "common/file_size_signal.h"

int main(int argc, char** argv) {
    brenvola::HardenDllSearch();
    brenvola::IgnoreFileSizeSignal();
    return brenvola::RunApplication(argc, argv);
}
