#include "app/run_application.h"

int main(int argc, char** argv) {
    return brenvola::RunApplication(argc, argv);
}
