// The device class with its scale factor, the sound switch, effect playback and the saved game.
#include <gmock/gmock.h>

#include "helpers_fixture.h"

using DeviceHelpers = HelpersTest;
using SoundHelpers = HelpersTest;
using SavedGameHelpers = HelpersTest;

// The device answers are cached for the whole process, so each case has to clear both the chosen
// class and the caches; otherwise the phone case would still get the tablet's factor of 2.
TEST_F(DeviceHelpers, TabletDoublesLengthsPhoneAndUnsetDoNot) {
  struct Case {
    std::optional<TSDeviceClass> deviceClass;
    bool tablet;
    float factor;
  };
  const Case cases[] = {
      {TSDeviceClassTablet, true, 2}, {TSDeviceClassPhone, false, 1}, {std::nullopt, false, 1}};
  for (const Case& c : cases) {
    TSResetDeviceClass();
    if (c.deviceClass) TSSetDeviceClass(*c.deviceClass);
    TSResetHelperCaches();
    EXPECT_EQ(TSIsTablet(), c.tablet);
    EXPECT_EQ(TSScaleFactor(), c.factor);
    // Exact comparison works because multiplying a float by 1 or 2 loses no bits.
    EXPECT_EQ(TSScaled(-10.2f), -10.2f * c.factor);
    EXPECT_EQ(TSScaledSize(0, -10.2f), TSSizeMake(0, -10.2f * c.factor));
  }
}

TEST_F(DeviceHelpers, ScaledSizeOnTabletMatchesWorkedExample) {
  TSSetDeviceClass(TSDeviceClassTablet);
  EXPECT_EQ(TSScaledSize(0, -10.2f), TSSizeMake(0, -20.4f));
  EXPECT_EQ(TSScaledSize(3.5f, 100), TSSizeMake(7, 200));
}

TEST_F(DeviceHelpers, DeviceValuesAreComputedOnce) {
  TSSetDeviceClass(TSDeviceClassTablet);
  EXPECT_EQ(TSScaleFactor(), 2);
  TSSetDeviceClass(TSDeviceClassPhone);
  // TSIsTablet is first asked here, after the switch to phone, and still answers tablet: reading
  // the scale factor above had already fixed both answers.
  EXPECT_TRUE(TSIsTablet());
  EXPECT_EQ(TSScaleFactor(), 2);
}

TEST_F(SoundHelpers, MissingSwitchMeansOnAndEffectsPlayWithDefaults) {
  EXPECT_TRUE(TSSoundEnabled());
  TSPlayEffect("SFX/Button.caf");
  TSPlayEffectWithParams("SFX/OrbsDestroyed.caf", 0.8f, 2.7f, -0.5f, true);
  // The plain call is recorded with 1, 1, 0 and false, while the other passes its four values
  // through unchanged. ElementsAre also checks the order and that nothing else was played.
  EXPECT_THAT(
      audio->played(),
      testing::ElementsAre(TSPlayedEffect{"SFX/Button.caf", 1, 1, 0, false},
                           TSPlayedEffect{"SFX/OrbsDestroyed.caf", 0.8f, 2.7f, -0.5f, true}));
}

TEST_F(SoundHelpers, TurningSoundOffStoresFalseWithoutFlushingAndSilencesEffects) {
  TSSetSoundEnabled(false);
  EXPECT_FALSE(TSSoundEnabled());
  EXPECT_EQ(store->objectForKey(kTSSoundEnabledKey), TSValue(false));
  // The new value is in the store at once, but the helper leaves the flush to a later synchronize.
  EXPECT_EQ(store->synchronizeCount(), 0);
  TSPlayEffect("SFX/Button.caf");
  EXPECT_TRUE(audio->played().empty());

  TSSetSoundEnabled(true);
  EXPECT_EQ(store->objectForKey(kTSSoundEnabledKey), TSValue(true));
  TSPlayEffect("SFX/Button.caf");
  // The recorder keeps every effect it gets, so a size of one shows that the silenced call never
  // reached it.
  EXPECT_EQ(audio->played().size(), 1u);
}

TEST_F(SoundHelpers, StoredSwitchIsReadOnceOnFirstUse) {
  store->setObject(kTSSoundEnabledKey, false);
  // Playing an effect counts as the first use: this call reads the stored false and keeps it.
  TSPlayEffect("SFX/Intro.caf");
  EXPECT_TRUE(audio->played().empty());
  store->setObject(kTSSoundEnabledKey, true);  // not seen: the switch was read already
  EXPECT_FALSE(TSSoundEnabled());
}

TEST_F(SoundHelpers, HandEditedSwitchOfAnotherKindCountsAsMissing) {
  struct Case {
    TSValue stored;
    bool enabled;
  };
  // The numbers 0 and 1 still work as a switch. A text or a list is ignored whatever it says, so
  // even "NO" leaves the sound on.
  const Case cases[] = {{TSValue(0), false},
                        {TSValue(1), true},
                        {TSValue("NO"), true},
                        {TSValue(TSValue::ListType{}), true}};
  for (const Case& c : cases) {
    store->setObject(kTSSoundEnabledKey, c.stored);
    // Without this the false read in the first case would stay cached and the three later cases
    // would fail.
    TSResetHelperCaches();
    EXPECT_EQ(TSSoundEnabled(), c.enabled);
  }
}

TEST_F(SavedGameHelpers, OnlyATextCountsAndRemovalFlushesAtOnce) {
  EXPECT_FALSE(TSSavedGameExists());
  // Existence depends on the kind of the stored value, not its content, so an empty text counts
  // while the number below does not.
  store->setObject(kTSSavedGameKey, "");
  EXPECT_TRUE(TSSavedGameExists());
  store->setObject(kTSSavedGameKey, 42);
  EXPECT_FALSE(TSSavedGameExists());

  store->setObject(kTSSavedGameKey, "0.0.1.0..digest");
  // A second key shows that the removal takes out the saved game alone.
  store->setObject("Stats", 1);
  TSRemoveSavedGame();
  EXPECT_FALSE(TSSavedGameExists());
  EXPECT_FALSE(store->objectForKey(kTSSavedGameKey));
  EXPECT_TRUE(store->objectForKey("Stats"));
  // Storing values does not flush, so the single flush is the one made by TSRemoveSavedGame.
  EXPECT_EQ(store->synchronizeCount(), 1);
}
