#include "tests/agent/tactic_testenv.h"

#include <gtest/gtest.h>

namespace
{
TEST(TacticFrame, LinksBothModels)
{
    TacticEnv env;
    ASSERT_TRUE(env.tactic);
    EXPECT_EQ(env.tactic->mWM, env.wm);
    EXPECT_EQ(env.tactic->mOppModel, env.om);
}
} // namespace
