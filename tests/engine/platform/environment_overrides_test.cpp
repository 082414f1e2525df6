/*
 * Checks that an environment variable overrides something only when it holds a non-empty value,
 * which comes back with its spaces intact; the probe variable is unset again at the end.
 */
#include "engine/platform/EnvironmentOverrides.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

TEST(EnvironmentOverridesTest, UnsetAndEmptyOverrideNothingAndAValueIsReturnedAsItStands) {
  constexpr const char* kName = "RIFTWARDEN_OVERRIDE_PROBE";
  ::unsetenv(kName);
  EXPECT_FALSE(engine::EnvironmentOverrides::Get(kName));
  ::setenv(kName, "", 1);
  EXPECT_FALSE(engine::EnvironmentOverrides::Get(kName));
  EXPECT_FALSE(engine::EnvironmentOverrides::IsSet(kName));
  ::setenv(kName, " a b ", 1);
  ASSERT_TRUE(engine::EnvironmentOverrides::Get(kName));
  EXPECT_EQ(*engine::EnvironmentOverrides::Get(kName), " a b ");
  ::unsetenv(kName);
}

}  // namespace
