// The seeded and scripted random sources.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/random_source.h"

// Checks that a seeded source gives a fixed, repeatable stream and that a scripted source hands
// out its queue in order first. Once drained, a scripted source goes on with the stream of seed 0
// or, when strict, throws. The shared source is state of the whole process, which the last test
// replaces and then resets.
TEST(SeededRandomSource, MatchesPcg32ReferenceStream) {
  // pcg32_srandom_r(42, 54) in the reference implementation's demo.
  TSSeededRandomSource source(42, 54);
  const std::vector<uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                          0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t value : expected) EXPECT_EQ(source.next(), value);
}

TEST(SeededRandomSource, SameSeedReplaysDifferentSeedDiffers) {
  TSSeededRandomSource a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 16; ++i) {
    uint32_t x = a.next();
    EXPECT_EQ(x, b.next());
    differs |= x != c.next();
  }
  EXPECT_TRUE(differs);
}

TEST(ScriptedRandomSource, HandsOutQueuedValuesThenFallsBackToSeedZero) {
  TSScriptedRandomSource scripted{5, 0xffffffff};
  scripted.enqueue(9);
  EXPECT_EQ(scripted.next(), 5u);
  EXPECT_EQ(scripted.next(), 0xffffffffu);
  EXPECT_EQ(scripted.next(), 9u);
  EXPECT_EQ(scripted.pending(), 0u);

  TSSeededRandomSource seedZero(0);
  // The queue held 5, 0xffffffff and 9, so this fourth draw is the first of the fallback stream,
  // and drawn() counts it too.
  EXPECT_EQ(scripted.next(), seedZero.next());
  EXPECT_EQ(scripted.drawn(), 4u);
}

TEST(ScriptedRandomSource, StrictSourceThrowsWhenEmpty) {
  TSScriptedRandomSource scripted{1};
  scripted.setStrict(true);
  EXPECT_EQ(scripted.next(), 1u);
  EXPECT_THROW(scripted.next(), std::logic_error);
}

TEST(RandomSource, SharedSourceIsReplaceable) {
  auto scripted = std::make_shared<TSScriptedRandomSource>(std::initializer_list<uint32_t>{77});
  TSRandomSource::setShared(scripted);
  EXPECT_EQ(TSRandomSource::shared().next(), 77u);
  TSRandomSource::setShared(nullptr);
  // The local pointer keeps the scripted source alive, so its address cannot be reused.
  EXPECT_NE(&TSRandomSource::shared(), scripted.get());
}
