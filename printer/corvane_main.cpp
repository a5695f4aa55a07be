// Corvane, the receipt-printer bench tool. It takes no command line beyond --help and
// --version.
#include "platform/ui/app_main.h"
#include "printer/corvane_resources.h"
#include "shell/command_line.h"

int main(int argc, char** argv) {
    const posbench::ui::ResourceSet resources = posbench::printer::CorvaneResources();
    if (const auto code = posbench::shell::AnswerHelpOrVersion(
            argc, argv, resources,
            "Corvane sends ESC/POS test prints to a receipt printer on a COM port."))
        return *code;
    return posbench::ui::RunApplication(resources);
}
