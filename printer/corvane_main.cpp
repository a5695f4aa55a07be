// Corvane, the receipt-printer bench tool. It takes no command line.
#include "platform/ui/app_main.h"
#include "printer/corvane_resources.h"

int main() {
    return posbench::ui::RunApplication(CorvaneResources());
}
