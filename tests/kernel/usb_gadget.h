#pragma once
// USB gadgets in the guest, made with configfs on dummy_hcd: the device end of a USB
// serial port whose host end the real driver takes. Binding a gadget to the controller
// plugs it in; unbinding pulls it out.
#include <string>

namespace posbench::kernel {

struct GadgetIds {
    unsigned vendor;
    unsigned product;
    unsigned bcdDevice;
};

// The gadget's function: "acm.gs0" (the kernel's own ACM function, device end
// /dev/ttyGS*) or "ffs.NAME" (FunctionFS: user space is the device).
struct GadgetLayout {
    std::string name;
    GadgetIds ids;
    std::string function;
    std::string serial;
};

// Creates the gadget, unbound; false with errno set when configfs refuses a step.
bool CreateGadget(const GadgetLayout& gadget);
// Plugs it into the first dummy_hcd controller, or pulls it out.
bool BindGadget(const std::string& name);
bool UnbindGadget(const std::string& name);
// Unbinds and removes what CreateGadget made; whatever is already gone is skipped.
void RemoveGadget(const GadgetLayout& gadget);

}  // namespace posbench::kernel
