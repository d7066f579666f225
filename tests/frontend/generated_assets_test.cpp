// The build's generated art and sound: every image the game names exists for phones and
// tablets at both scales, and every effect file is a clean, normalised, short CAF.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/asset_image_provider.h"
#include "platform/assets/asset_paths.h"
#include "platform/assets/png_header.h"
#include "presentation/table_image_provider.h"

namespace {

namespace fs = std::filesystem;

// Gives 42 names: 8 listed outright, 10 counter digits and 12 buttons in two states each. An image
// added to the game is covered by the file check below only once it is named here.
std::vector<std::string> imagesTheGameNames() {
  std::vector<std::string> names = {"Orb",       "SecondOrb", "ChameleonOrb",    "PlusBomb",
                                    "MinusBomb", "RectBomb",  "RemoveColorBomb", "TopGradient"};
  for (int i = 0; i <= 9; ++i) names.push_back("LockCounter-" + std::to_string(i));
  for (const char* button :
       {"Play", "BackToGame", "PlayAgain", "BackToMenu", "GameCenter", "Challenge", "Twitter",
        "Facebook", "Settings", "Info", "SoundButton", "SoundButtonOff"}) {
    names.push_back(std::string(button) + "Default");
    names.push_back(std::string(button) + "Highlight");
  }
  return names;
}

TEST(GeneratedImages, EveryNamedImageHasFourVariantsAtMatchingScales) {
  const fs::path folder = TSAssetDirectory() / "GameAssets";
  for (const auto& name : imagesTheGameNames()) {
    for (const std::string variant : {"", "~tablet"}) {
      auto single = TSReadPngSize(folder / (name + variant + ".png"));
      auto dbl = TSReadPngSize(folder / (name + variant + "@2x.png"));
      // Both sizes must have been read before they are dereferenced; a failure ends the test at
      // the first such image.
      ASSERT_TRUE(single && dbl) << name << variant;
      // The doubling is exact, so a file of 51 pixels needs a partner of 102, and an odd @2x size
      // can't pass.
      EXPECT_EQ(dbl->width, 2 * single->width) << name << variant;
      EXPECT_EQ(dbl->height, 2 * single->height) << name << variant;
    }
  }
}

// The rules read sizes from the table and the window from the files: the two must agree for
// every image, or a game checked without the art would play differently.
TEST(GeneratedImages, TheFilesMeasureWhatTheGamesTableSays) {
  const fs::path folder = TSAssetDirectory() / "GameAssets";
  for (bool tablet : {false, true}) {
    const TSAssetImageProvider files(folder, tablet);
    const TSTableImageProvider table(tablet ? TSDeviceClassTablet : TSDeviceClassPhone);
    const auto names = files.imageNamesInAtlas("GameAssets");
    // Comparing the whole lists catches an image that only one side knows, which the size loop
    // alone would miss.
    EXPECT_EQ(names, table.imageNamesInAtlas("GameAssets"));
    for (const auto& name : names) {
      EXPECT_EQ(files.imageSize(name), table.imageSize(name)) << name << (tablet ? " tablet" : "");
    }
  }
  // An unknown name measures zero by zero.
  EXPECT_EQ(TSTableImageProvider(TSDeviceClassPhone).imageSize("NoSuchImage"), (TSSize{0, 0}));
}

TEST(GeneratedImages, OrbFitsItsSlotOnEachDevice) {
  const fs::path folder = TSAssetDirectory() / "GameAssets";
  const TSSize phoneOrb = TSAssetImageProvider(folder, false).imageSize("Orb");
  const TSSize tabletOrb = TSAssetImageProvider(folder, true).imageSize("Orb");
  // The bounds leave a few units of play, so the art can be redrawn slightly larger or smaller
  // without touching this test.
  EXPECT_GE(phoneOrb.width, 50);
  EXPECT_LE(phoneOrb.width, 53);
  EXPECT_GE(tabletOrb.width, 104);
  EXPECT_LE(tabletOrb.width, 110);
  EXPECT_EQ(phoneOrb.width, phoneOrb.height);
}

// The zero defaults fail the checks below, so an effect that can't be read is never taken for a
// good one.
struct EffectFacts {
  double seconds = 0;
  double peak = 0;
  int format = 0;
};

// Reads the whole file into memory as floats, then takes the length from the header and the peak
// from the samples.
EffectFacts readEffect(const fs::path& file) {
  SF_INFO info{};
  SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
  if (!sound) return {};
  // A libsndfile frame holds one sample per channel, so 1000 stereo frames need room for 2000
  // floats.
  std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
  sf_read_float(sound, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(sound);
  // The cast comes before the division: 22050 frames at 44100 a second give 0.5, where whole
  // numbers would give 0.
  EffectFacts facts{static_cast<double>(info.frames) / info.samplerate, 0, info.format};
  // The absolute value counts a deep trough as much as a high crest.
  for (float s : samples) facts.peak = std::max(facts.peak, static_cast<double>(std::abs(s)));
  return facts;
}

TEST(GeneratedEffects, EachIsAShortNormalisedCafThatNeverClips) {
  for (const char* name : {"OrbsDestroyed", "ExtraSpawn", "LevelUp", "EndGame", "Button", "Bomb",
                           "OrbCollision", "BlackConvert", "Intro"}) {
    const EffectFacts facts = readEffect(TSAssetDirectory() / "SFX" / (std::string(name) + ".caf"));
    // The format word holds the container and the sample encoding together; the mask keeps the
    // container alone.
    EXPECT_EQ(facts.format & SF_FORMAT_TYPEMASK, SF_FORMAT_CAF) << name;
    EXPECT_GT(facts.seconds, 0.03) << name;
    EXPECT_LT(facts.seconds, 2.5) << name;
    EXPECT_GT(facts.peak, 0.5) << name;
    // Full scale is 1.0, so the upper bound leaves headroom, while the lower one rejects an effect
    // that is too quiet.
    EXPECT_LT(facts.peak, 0.95) << name;
  }
}

}  // namespace
