// Settings values: typed readers fall back instead of failing on a value of the wrong kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/settings_store.h"
#include "engine/value.h"

TEST(Value, ReadersConvertNumbersAndFallBackOnOtherKinds) {
  struct Case {
    TSValue value;
    bool asBool;
    int64_t asInteger;
    double asDouble;
    std::string asText;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The expected columns belong to the fallbacks true, -1, -1 and "fallback". Reals lose their
  // fraction towards zero (-2.9 gives -2) and stop at the integer limits (1e300 gives the largest
  // one). NaN has no integer, so that reader falls back, while the real reader hands it on. The
  // text "12" is not parsed as a number.
  const Case cases[] = {
      {TSValue(), true, -1, -1, "fallback"},
      {TSValue(true), true, 1, 1, "fallback"},
      {TSValue(false), false, 0, 0, "fallback"},
      {TSValue(0), false, 0, 0, "fallback"},
      {TSValue(-3), true, -3, -3, "fallback"},
      {TSValue(2.9), true, 2, 2.9, "fallback"},
      {TSValue(-2.9), true, -2, -2.9, "fallback"},
      {TSValue(1e300), true, std::numeric_limits<int64_t>::max(), 1e300, "fallback"},
      {TSValue(-1e300), true, std::numeric_limits<int64_t>::min(), -1e300, "fallback"},
      {TSValue(nan), true, -1, nan, "fallback"},
      {TSValue("12"), true, -1, -1, "12"},
      {TSValue(""), true, -1, -1, ""},
      {TSValue(TSValue::ListType{1}), true, -1, -1, "fallback"},
      {TSValue(TSValue::DictionaryType{{"a", 1}}), true, -1, -1, "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.value.kind());
    EXPECT_EQ(c.value.boolValue(true), c.asBool);
    EXPECT_EQ(c.value.integerValue(-1), c.asInteger);
    // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
    if (std::isnan(c.asDouble)) {
      EXPECT_TRUE(std::isnan(c.value.doubleValue(-1)));
    } else {
      EXPECT_EQ(c.value.doubleValue(-1), c.asDouble);
    }
    EXPECT_EQ(c.value.textValue("fallback"), c.asText);
  }
}

TEST(Value, ContainersOfTheWrongKindReadAsEmpty) {
  TSValue text("not a list");
  EXPECT_TRUE(text.listValue().empty());
  EXPECT_TRUE(text.dictionaryValue().empty());
  // Looking up a key in something that is no dictionary gives a none value, so lookups can be
  // chained without checking the kind first.
  EXPECT_TRUE(text["v0"].isNone());

  TSValue dictionary(TSValue::DictionaryType{{"v0", 5}, {"list", TSValue::ListType{"a"}}});
  EXPECT_EQ(dictionary["v0"].integerValue(), 5);
  EXPECT_TRUE(dictionary["missing"].isNone());
  // at(0) throws on an empty list, so a lost element fails the test instead of reading past the
  // end.
  EXPECT_EQ(dictionary["list"].listValue().at(0).textValue(), "a");
}

TEST(Value, EqualityTellsIntegersFromRealsAndTextFromBool) {
  EXPECT_EQ(TSValue(1), TSValue(int64_t{1}));
  EXPECT_NE(TSValue(1), TSValue(1.0));
  EXPECT_NE(TSValue("true"), TSValue(true));  // a string literal must not decay to bool
  EXPECT_TRUE(TSValue("x").isText());
}

TEST(MemorySettingsStore, TypedReadersAndFlushCount) {
  TSMemorySettingsStore store;
  store.setObject("Level", 3.75);
  store.setObject("Name", "abc");
  EXPECT_EQ(store.integerForKey("Level"), 3);
  EXPECT_DOUBLE_EQ(store.doubleForKey("Level"), 3.75);
  // A stored number is not turned into text: the string reader reports no value.
  EXPECT_FALSE(store.stringForKey("Level"));
  EXPECT_EQ(store.stringForKey("Name"), "abc");
  EXPECT_FALSE(store.boolForKey("Name"));
  EXPECT_EQ(store.integerForKey("Missing"), 0);

  // Storing a none value takes the key out, so a later read finds nothing.
  store.setObject("Name", TSValue());
  EXPECT_FALSE(store.objectForKey("Name"));

  EXPECT_TRUE(store.synchronize());
  // The failing call is still counted, which is why the count ends at 2 after one success and one
  // failure.
  store.setSynchronizeFails(true);
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(store.synchronizeCount(), 2);
}

TEST(SettingsStore, StandardStoreIsReplaceable) {
  // The test keeps its own reference, so it can read from the store what was written through the
  // shared access point.
  auto mine = std::make_shared<TSMemorySettingsStore>();
  TSSettingsStore::setStandard(mine);
  TSSettingsStore::standard().setObject("k", 1);
  EXPECT_EQ(mine->integerForKey("k"), 1);
  // After null the shared access point still answers, but with a store that does not hold "k".
  TSSettingsStore::setStandard(nullptr);
  EXPECT_FALSE(TSSettingsStore::standard().objectForKey("k"));
}
