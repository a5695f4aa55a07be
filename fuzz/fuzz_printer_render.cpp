// Feeds arbitrary bytes to the virtual printer in pieces, as a serial line delivers
// them, as one of its models, lays out every ticket it cuts and draws the short ones in
// memory (no file is written): nothing may crash or grow without bound.
#include <cstddef>
#include <cstdint>

#include "devices/virtual-printer/command_log.h"
#include "devices/virtual-printer/glyph_cache.h"
#include "devices/virtual-printer/printer_model.h"
#include "devices/virtual-printer/receipt_image.h"
#include "devices/virtual-printer/receipt_layout.h"
#include "devices/virtual-printer/receipt_text.h"
#include "fuzz/printer_pieces.h"

namespace {
constexpr const char* kModels[] = {"default", "80mm", "58mm"};

posbench::vprinter::GlyphCache& Glyphs(const posbench::vprinter::PrinterModel& model) {
    static posbench::vprinter::GlyphCache plain;
    static posbench::vprinter::GlyphCache narrow(12, 24, 9, 17);
    return model.fontBWidth == 8 ? plain : narrow;
}

// Drawing is only worth its time on a small page (6 cm of paper at 8 dots a millimetre):
// a taller one runs the same code over more rows, and a few feed commands can ask for
// metres of paper.
constexpr int kTallestDrawn = 480;

void Render(posbench::vprinter::ReceiptLayout& layout) {
    const posbench::vprinter::Receipt receipt = layout.TakeReceipt();
    if (receipt.height > posbench::vprinter::kMaxReceiptHeightDots) __builtin_trap();
    (void)posbench::vprinter::ReceiptText(receipt);
    if (receipt.height <= kTallestDrawn)
        (void)posbench::vprinter::DrawReceipt(receipt, Glyphs(layout.Model()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace posbench::vprinter;
    if (size == 0) return 0;
    // The first byte's top bits choose the model.
    ReceiptLayout layout(*FindPrinterModel(kModels[(data[0] >> 6) % 3]));
    DecodeInPieces(data, size, [&](const std::vector<Command>& commands) {
        for (const Command& c : commands) {
            (void)FormatCommandLine(c);
            std::string note;
            if (layout.Apply(c, &note)) Render(layout);
        }
    });
    Render(layout);
    return 0;
}
