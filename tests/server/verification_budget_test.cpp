// A player's hour of verification: what is under way counts before it ends, what it did not
// use comes back, and each player has an hour of their own.
#include <gtest/gtest.h>

#include "server/score_submissions.h"

TEST(VerificationBudget, ReservationsHoldThePlayerToTheHour) {
  TSVerificationBudget budget(10);
  const auto first = budget.reserve("ana", 7);
  EXPECT_EQ(first.wait, 0);
  // Queued while the first runs: the two could take 14 s of a 10 s hour.
  const auto second = budget.reserve("ana", 7);
  EXPECT_GT(second.wait, 3500);
  budget.settle("ana", second, 0);  // a refused reservation gives nothing back
  EXPECT_GT(budget.reserve("ana", 7).wait, 3500);
  EXPECT_EQ(budget.reserve("bo", 7).wait, 0);
  // The first used half a second: the rest of its reservation is free again.
  budget.settle("ana", first, 0.5);
  const auto third = budget.reserve("ana", 7);
  EXPECT_EQ(third.wait, 0);
  budget.settle("ana", third, 2);
  EXPECT_GT(budget.reserve("ana", 7.6).wait, 3500);  // 0.5 + 2 + 7.6 > 10
  EXPECT_EQ(budget.reserve("ana", 7.4).wait, 0);
}

TEST(VerificationBudget, ALongGameIsLetInAtTheStartOfAnHourAndNoLimitMeansNone) {
  TSVerificationBudget budget(10);
  EXPECT_EQ(budget.reserve("ana", 500).wait, 0);
  EXPECT_GT(budget.reserve("ana", 1).wait, 3500);
  TSVerificationBudget unlimited(0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(unlimited.reserve("ana", 1e6).wait, 0);
}
