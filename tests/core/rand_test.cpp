// The system's random numbers from their fixed start.
#include "core/util.h"

#include <gtest/gtest.h>

TEST(RandNext, FirstDrawsFromTheFixedStart) {
  const int expected[] = {19488, 31711, 23421, 3957, 1302};
  for (int v : expected) EXPECT_EQ(rand_next(), v);
}
