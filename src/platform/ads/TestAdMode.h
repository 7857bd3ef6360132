#pragma once
// How the built-in ad network (TestAdNetwork) answers; see there.
#include <optional>
#include <string_view>

namespace ew {

enum class TestAdMode { Ready, Unready, Fail, Skip };

// "ready", "unready", "fail" or "skip".
inline std::optional<TestAdMode> ParseTestAdMode(std::string_view name) {
    if (name == "ready") return TestAdMode::Ready;
    if (name == "unready") return TestAdMode::Unready;
    if (name == "fail") return TestAdMode::Fail;
    if (name == "skip") return TestAdMode::Skip;
    return std::nullopt;
}

}  // namespace ew
