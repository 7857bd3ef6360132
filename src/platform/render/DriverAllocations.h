#pragma once
// The display and GL libraries keep some of what they allocate while they start up until the
// process ends. In sanitizer builds the leak checker ignores allocations made while one of these
// lives (on this thread); elsewhere it does nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace ew {

class [[maybe_unused]] IgnoreDriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    IgnoreDriverAllocations() {
        __lsan_disable();
    }
    ~IgnoreDriverAllocations() {
        __lsan_enable();
    }
#else
    IgnoreDriverAllocations() = default;
#endif
    IgnoreDriverAllocations(const IgnoreDriverAllocations&) = delete;
    IgnoreDriverAllocations& operator=(const IgnoreDriverAllocations&) = delete;
};

}  // namespace ew
