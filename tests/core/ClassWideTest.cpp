// Class-wide fields: read and written like their values, all put back by one reset.
#include <memory>
#include <string>

#include "CoreTest.h"
#include "platform/core/ClassWide.h"

namespace ew::test {
namespace {

enum class Phase { Idle, Running };

// Fields as a game class declares them: scalars, an enumeration, a string and a weak handle.
struct Fields {
    static inline ClassWide<int> count{3};
    static inline ClassWide<Phase> phase{Phase::Idle};
    static inline ClassWide<std::string> name{"start"};
    static inline ClassWide<std::string> empty;
    static inline ClassWide<Handle<GameObject>> object;
};

TEST(ClassWide, ReadsAndWritesLikeItsValue) {
    Fields::count = 7;
    EXPECT_EQ(Fields::count, 7);
    EXPECT_EQ(Fields::count - 1, 6);
    Fields::phase = Phase::Running;
    EXPECT_TRUE(Fields::phase == Phase::Running);
    EXPECT_EQ(static_cast<int>(Fields::phase.value()), 1);
    Fields::name = "changed";
    Fields::name += "!";
    EXPECT_EQ(Fields::name, "changed!");
    EXPECT_EQ(Fields::name.size(), 8u);
    ResetClassWideFields();
}

using ClassWideTest = CoreTest;

TEST_F(ClassWideTest, ResetPutsEveryFieldBackToItsStartValue) {
    GameObject& go = Make("A").gameObject();
    Fields::count = 9;
    Fields::phase = Phase::Running;
    Fields::name = "other";
    Fields::empty = "filled";
    Fields::object = &go;
    ASSERT_EQ(Fields::object.Get(), &go);

    ResetClassWideFields();

    EXPECT_EQ(Fields::count, 3);
    EXPECT_TRUE(Fields::phase == Phase::Idle);
    EXPECT_EQ(Fields::name, "start");
    EXPECT_TRUE(Fields::empty.empty());
    EXPECT_FALSE(Fields::object);
    // The start value stays what it was: a second round of changes resets alike.
    Fields::count = 1;
    ResetClassWideFields();
    EXPECT_EQ(Fields::count, 3);
}

TEST(ClassWide, AFieldThatIsGoneIsNoLongerReset) {
    auto local = std::make_unique<ClassWide<std::string>>("local");
    *local = "changed";
    ResetClassWideFields();
    EXPECT_EQ(*local, "local");
    local.reset();
    // Would touch freed memory (and fail under AddressSanitizer) if the field had stayed registered.
    ResetClassWideFields();
    EXPECT_EQ(Fields::name, "start");
}

}  // namespace
}  // namespace ew::test
