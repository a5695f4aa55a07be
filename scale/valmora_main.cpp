// Valmora, the scale bench tool. It takes no command line.
#include "platform/ui/app_main.h"
#include "scale/valmora_resources.h"

int main() {
    return posbench::ui::RunApplication(ValmoraResources());
}
