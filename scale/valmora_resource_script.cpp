// Writes Valmora's resource script and icon file for the Windows build (the build runs
// it on this machine): valmora_resource_script DIR
#include "platform/ui/resource_files.h"
#include "scale/valmora_resources.h"

int main(int argc, char** argv) {
    return posbench::ui::ResourceFilesMain(argc, argv, posbench::scale::ValmoraResources(),
                                           "valmora");
}
