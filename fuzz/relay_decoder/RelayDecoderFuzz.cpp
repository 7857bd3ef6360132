// Any bytes: the decoders either refuse them with a reason or return a message that encodes and
// decodes back to itself. Crashes, hangs and sanitizer reports are findings, and so is a message
// that does not survive its own round trip.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/net/wire/WireProtocol.h"

namespace {

template <class Decode>
void Check(std::span<const std::uint8_t> bytes, Decode decode) {
    std::string error;
    const auto message = decode(bytes, &error);
    if (!message) {
        if (error.empty()) std::abort();  // a refusal always says why
        return;
    }
    const auto again = decode(ew::wire::Encode(*message), &error);
    if (!again || !(*again == *message)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    Check(bytes, [](auto b, std::string* e) { return ew::wire::DecodeClientMessage(b, e); });
    Check(bytes, [](auto b, std::string* e) { return ew::wire::DecodeRelayMessage(b, e); });
    return 0;
}
