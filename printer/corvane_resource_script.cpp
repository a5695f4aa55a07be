// Writes Corvane's resource script and icon file for the Windows build (the build runs
// it on this machine): corvane_resource_script DIR
#include "platform/ui/resource_files.h"
#include "printer/corvane_resources.h"

int main(int argc, char** argv) {
    return posbench::ui::ResourceFilesMain(argc, argv, posbench::printer::CorvaneResources(),
                                           "corvane");
}
