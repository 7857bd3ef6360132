/*
 * Turns condition text into a test on a JSON block. Text that does not fit gives nullopt;
 * otherwise the returned test builds the block anew at each call.
 */
#include "app/ReportBlockCondition.h"

#include <string>
#include <utility>

namespace ew {

std::string ReportValueText(const OrderedJson& value) {
    return value.is_string() ? value.get<std::string>() : value.dump();
}

ScenarioRunner::ConditionParser BlockCondition(std::string prefix, std::function<OrderedJson()> block,
                                               std::function<OrderedJson()> shape) {
    return [prefix = std::move(prefix), block = std::move(block),
            shape = std::move(shape)](std::string_view text) -> std::optional<std::function<bool()>> {
        const std::string t = TrimCondition(text);
        if (t.rfind(prefix, 0) != 0) return std::nullopt;
        auto op = t.find("==");
        bool equal = true;
        // The operator that comes first wins, so a later one belongs to the expected value.
        if (const auto ne = t.find("!="); ne != std::string::npos && (op == std::string::npos || ne < op)) {
            op = ne;
            equal = false;
        }
        if (op == std::string::npos) return std::nullopt;
        std::string path = TrimCondition(t.substr(prefix.size(), op - prefix.size()));
        const std::string expected = TrimCondition(t.substr(op + 2));
        if (path.empty() || expected.empty()) return std::nullopt;
        // Dots become a JSON pointer: "walker.isClear" is looked up as "/walker/isClear".
        for (char& c : path)
            if (c == '.') c = '/';
        const OrderedJson::json_pointer pointer("/" + path);
        if (!shape().contains(pointer)) return std::nullopt;
        return [block, pointer, expected, equal] {
            const OrderedJson now = block();
            // A path that is absent for now equals nothing, so == is false and != is true. Values
            // compare as text: a floating 1 reads "1.0", not "1".
            const bool same = now.contains(pointer) && ReportValueText(now.at(pointer)) == expected;
            return same == equal;
        };
    };
}

}  // namespace ew
