// What a count-up label counts to: the integer it shows, a leading plus sign allowed; anything else
// leaves the count unstarted.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "closet/CountUp.h"

namespace ew {
namespace {

TEST(CountUpShownNumber, TakesAPlainOrPlusSignedIntegerAndNothingElse) {
    struct Case {
        const char* shown;
        std::optional<int> number;
    };
    const Case cases[] = {{"600", 600},          {"+600", 600},       {"0", 0},
                          {"+0", 0},             {"", std::nullopt},  {"+", std::nullopt},
                          {"-5", std::nullopt},  {"++5", std::nullopt}, {"12a", std::nullopt},
                          {" 12", std::nullopt}, {"\u00d7 300", std::nullopt},
                          {"99999999999", std::nullopt}};  // past an int: no count
    for (const Case& c : cases) EXPECT_EQ(CountUp::ShownNumber(c.shown), c.number) << '"' << c.shown << '"';
}

}  // namespace
}  // namespace ew
