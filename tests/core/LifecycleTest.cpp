#include <gtest/gtest.h>
#include "platform/core/World.h"
TEST(Smoke, Builds) { ew::ComponentRegistry r; ew::World w(r); EXPECT_EQ(w.ObjectCount(), 0u); }
