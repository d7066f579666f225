// The device class with its scale factor, the sound switch, effect playback and the saved game.
#include <gmock/gmock.h>

#include "helpers_fixture.h"

using DeviceHelpers = HelpersTest;
using SoundHelpers = HelpersTest;
using SavedGameHelpers = HelpersTest;

TEST_F(DeviceHelpers, TabletDoublesLengthsPhoneDoesNot) {
  struct Case {
    TSDeviceClass deviceClass;
    bool tablet;
    float factor;
  };
  const Case cases[] = {{TSDeviceClassTablet, true, 2}, {TSDeviceClassPhone, false, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(TSIsTablet(c.deviceClass), c.tablet);
    EXPECT_EQ(TSScaleFactor(c.deviceClass), c.factor);
    EXPECT_EQ(TSScaled(c.deviceClass, -10.2f), -10.2f * c.factor);
    EXPECT_EQ(TSScaledSize(c.deviceClass, 0, -10.2f), TSSizeMake(0, -10.2f * c.factor));
  }
}

// The expected sizes are written out as literals, so a wrong factor cannot cancel itself out as it
// could in a comparison with c.factor. The literal -20.4f is exactly twice -10.2f.
TEST_F(DeviceHelpers, ScaledSizeOnTabletMatchesWorkedExample) {
  EXPECT_EQ(TSScaledSize(TSDeviceClassTablet, 0, -10.2f), TSSizeMake(0, -20.4f));
  EXPECT_EQ(TSScaledSize(TSDeviceClassTablet, 3.5f, 100), TSSizeMake(7, 200));
}

// Nothing has been stored yet, so the switch has to fall back to on. The short call must record 1,
// 1, 0 and false for the values that the long call passes itself.
TEST_F(SoundHelpers, MissingSwitchMeansOnAndEffectsPlayWithDefaults) {
  EXPECT_TRUE(TSSoundEnabled(*store));
  TSPlayEffect(context, "SFX/Button.caf");
  TSPlayEffectWithParams(context, "SFX/OrbsDestroyed.caf", 0.8f, 2.7f, -0.5f, true);
  EXPECT_THAT(
      audio->played(),
      testing::ElementsAre(TSPlayedEffect{"SFX/Button.caf", 1, 1, 0, false},
                           TSPlayedEffect{"SFX/OrbsDestroyed.caf", 0.8f, 2.7f, -0.5f, true}));
}

// The setter only writes the value; the flush count of 0 shows that a caller who needs it kept
// must call synchronize itself.
TEST_F(SoundHelpers, TurningSoundOffStoresFalseWithoutFlushingAndSilencesEffects) {
  TSSetSoundEnabled(*store, false);
  EXPECT_FALSE(TSSoundEnabled(*store));
  EXPECT_EQ(store->objectForKey(kTSSoundEnabledKey), TSValue(false));
  EXPECT_EQ(store->synchronizeCount(), 0);
  TSPlayEffect(context, "SFX/Button.caf");
  EXPECT_TRUE(audio->played().empty());

  // A count of one after switching back on shows that the effect played while muted was dropped,
  // not held for later.
  TSSetSoundEnabled(*store, true);
  EXPECT_EQ(store->objectForKey(kTSSoundEnabledKey), TSValue(true));
  TSPlayEffect(context, "SFX/Button.caf");
  EXPECT_EQ(audio->played().size(), 1u);
}

// The switch is written straight to the store, without the setter, so these checks fail if the
// play call keeps an earlier answer instead of reading the setting each time.
TEST_F(SoundHelpers, EffectsFollowTheStoredSwitchOfTheirContext) {
  store->setObject(kTSSoundEnabledKey, false);
  TSPlayEffect(context, "SFX/Intro.caf");
  EXPECT_TRUE(audio->played().empty());
  store->setObject(kTSSoundEnabledKey, true);
  TSPlayEffect(context, "SFX/Intro.caf");
  EXPECT_EQ(audio->played().size(), 1u);
  // Another context's switch is its own.
  TSEngineContext other = context;
  // The copied context still shares the recording engine and only its settings are replaced, so
  // the count staying at 1 means the other store's switch silenced the effect.
  other.settings = std::make_shared<TSMemorySettingsStore>();
  TSSetSoundEnabled(*other.settings, false);
  TSPlayEffect(other, "SFX/Intro.caf");
  EXPECT_EQ(audio->played().size(), 1u);
  EXPECT_TRUE(TSSoundEnabled(*store));
}

TEST_F(SoundHelpers, HandEditedSwitchOfAnotherKindCountsAsMissing) {
  struct Case {
    TSValue stored;
    bool enabled;
  };
  // Numbers are still read as flags: 0 turns the sound off. A text, even "NO", and a list give the
  // same answer as a missing key, which is on.
  const Case cases[] = {{TSValue(0), false},
                        {TSValue(1), true},
                        {TSValue("NO"), true},
                        {TSValue(TSValue::ListType{}), true}};
  for (const Case& c : cases) {
    store->setObject(kTSSoundEnabledKey, c.stored);
    EXPECT_EQ(TSSoundEnabled(*store), c.enabled);
  }
}

// Existence depends on the kind of the stored value and not on its content: an empty text counts,
// the number 42 does not.
TEST_F(SavedGameHelpers, OnlyATextCountsAndRemovalFlushesAtOnce) {
  EXPECT_FALSE(TSSavedGameExists(*store));
  store->setObject(kTSSavedGameKey, "");
  EXPECT_TRUE(TSSavedGameExists(*store));
  store->setObject(kTSSavedGameKey, 42);
  EXPECT_FALSE(TSSavedGameExists(*store));

  store->setObject(kTSSavedGameKey, "0.0.1.0..digest");
  store->setObject("Stats", 1);
  TSRemoveSavedGame(*store);
  EXPECT_FALSE(TSSavedGameExists(*store));
  EXPECT_FALSE(store->objectForKey(kTSSavedGameKey));
  EXPECT_TRUE(store->objectForKey("Stats"));
  // Storing values does not flush, so the single flush counted here comes from the removal, which
  // leaves the "Stats" entry in place.
  EXPECT_EQ(store->synchronizeCount(), 1);
}
