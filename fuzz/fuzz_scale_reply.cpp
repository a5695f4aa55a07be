// Reply rendering and status decoding on arbitrary bytes (0 to 300 of them), in both
// views: neither may crash, and both views must agree on everything but the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "scale/render_reply.h"
#include "scale/scale_status.h"

namespace {

using namespace posbench::scale;

void Check(bool condition) {
    // Unlike assert, this still checks when NDEBUG is defined, and the fuzzer reports the abort as
    // a crash.
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 300) size = 300;
    const std::span<const std::uint8_t> bytes(data, size);
    const RenderedReply hex = RenderReply(bytes, HexView);
    const RenderedReply verbose = RenderReply(bytes, VerboseView);

    Check(hex.walked == verbose.walked);
    Check(hex.endedOnEtx == verbose.endedOnEtx);
    Check(hex.walked.size() <= kReplyWalkLimit && hex.walked.size() <= size);
    // The hex view spends exactly four characters on each byte, so 3 walked bytes give 12.
    Check(hex.text.size() == 4 * hex.walked.size());
    Check(verbose.text.size() >= 2 * verbose.walked.size());
    Check(verbose.text.find_first_of("\r\n") == std::string::npos);
    Check(hex.walked.find('\0') == std::string::npos);
    const std::size_t etx = hex.walked.find('\x03');
    // An ETX may stand only as the last walked byte: for two bytes ending in ETX the flag is set
    // and etx is 1.
    Check(hex.endedOnEtx ? etx == hex.walked.size() - 1 : etx == std::string::npos);
    // The walked bytes are an unchanged prefix of the input; the size check above keeps data[i] in
    // range.
    for (std::size_t i = 0; i < hex.walked.size(); ++i)
        Check(static_cast<std::uint8_t>(hex.walked[i]) == data[i]);

    const ScaleStatus status = DecodeScaleStatus(hex.walked);
    Check((ScaleStatusText(status) == nullptr) == (status == ScaleStatus::None));
    // A status other than None needs a line feed among the walked bytes.
    Check(status == ScaleStatus::None || hex.walked.find('\n') != std::string::npos);
    return 0;
}
