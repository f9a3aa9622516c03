#include "app/run_application.h"
#include "common/dll_search.h"

int main(int argc, char** argv) {
    brenvola::HardenDllSearch();
    return brenvola::RunApplication(argc, argv);
}
