#include "app/run_application.h"
#include "common/file_size_signal.h"

int main(int argc, char** argv) {
    brenvola::IgnoreFileSizeSignal();
    return brenvola::RunApplication(argc, argv);
}
