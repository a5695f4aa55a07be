// Valmora, the scale bench tool. It takes no command line beyond --help and --version.
#include "platform/ui/app_main.h"
#include "scale/valmora_resources.h"
#include "shell/command_line.h"

int main(int argc, char** argv) {
    const posbench::ui::ResourceSet resources = posbench::scale::ValmoraResources();
    if (const auto code = posbench::shell::AnswerHelpOrVersion(
            argc, argv, resources, "Valmora asks an NCI scale on a COM port for its weight."))
        return *code;
    return posbench::ui::RunApplication(resources);
}
