// The random service: reproducible from a seed, every range within its bounds.
#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "platform/core/random.h"

namespace bolt {
namespace {

// Each of the 20 rounds takes four kinds of draw, so two lists of 80 numbers match only if each
// kind uses up the generator in the same way in both.
std::vector<double> draws(Random& r) {
  std::vector<double> out;
  for (int i = 0; i < 20; ++i) {
    out.push_back(r.range(0, 1000));
    out.push_back(r.range(-1.0f, 1.0f));
    out.push_back(r.insideUnitSphere().x);
    out.push_back(r.rotation().w);
  }
  return out;
}

TEST(RandomTest, TheSameSeedGivesTheSameSequenceAndReseedingStartsItOver) {
  Random a(42), b(42), c(43);
  const std::vector<double> first = draws(a);
  EXPECT_EQ(first, draws(b));
  EXPECT_NE(first, draws(c));
  // By now the generator has made 80 draws, so a match shows that setting the seed drops the old
  // state as well.
  a.setSeed(42);
  EXPECT_EQ(draws(a), first);
}

TEST(RandomTest, IntegerRangesExcludeTheirMaximumAndReachEveryOtherValue) {
  struct Case {
    int min, max;
    std::set<int> all;  // every value the range can give, when small enough to list
  };
  const Case cases[] = {
      {0, 4, {0, 1, 2, 3}},
      {-3, 0, {-3, -2, -1}},
      {7, 8, {7}},
      {5, 5, {5}},  // empty range: min
      {9, 2, {9}},  // reversed: min
      {INT_MIN, INT_MAX, {}},
      {INT_MAX - 1, INT_MAX, {INT_MAX - 1}},
  };
  Random r(7);
  for (const Case& c : cases) {
    std::set<int> seen;
    // The largest listed range has 4 values, so missing one in 400 even draws is practically
    // impossible, and the fixed seed makes the outcome repeatable.
    for (int i = 0; i < 400; ++i) {
      const int v = r.range(c.min, c.max);
      // An empty set marks a range too wide to list, for which only the bounds are checked.
      if (c.all.empty()) {
        EXPECT_TRUE(v >= c.min && v < c.max) << v;
      }
      seen.insert(v);
    }
    if (!c.all.empty()) {
      EXPECT_EQ(seen, c.all) << c.min << ".." << c.max;
    }
  }
}

TEST(RandomTest, FloatsAndShapesStayInTheirBounds) {
  Random r(11);
  // The two start swapped, at the wrong ends, so the first draw inside 0 to 1 replaces them both.
  float lo = 1, hi = 0;
  for (int i = 0; i < 2000; ++i) {
    const float v = r.value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    const float f = r.range(-2.5f, 4.0f);
    EXPECT_TRUE(f >= -2.5f && f <= 4.0f) << f;
    EXPECT_LE(glm::length(r.insideUnitSphere()), 1.0f);
    // A direction is scaled to length 1 in float arithmetic, so rounding needs a small tolerance.
    EXPECT_NEAR(glm::length(r.onUnitSphere()), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(r.rotation()), 1.0f, 1e-5f);
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_LT(lo, 0.01f) << "values spread over the whole interval";
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
}  // namespace bolt
