// Effect decoding and the OpenAL engine's quiet handling of what it cannot play.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/audio/caf_file.h"
#include "platform/audio/openal_audio_engine.h"
#include "platform/audio/sound_file.h"
#include "temp_folder.h"

namespace {

// Writes a stereo CAF whose left channel is `left` and right channel is `right`.
void writeStereoCaf(const std::filesystem::path& file, int frames, float left, float right,
                    int byteOrder = SF_ENDIAN_FILE) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 2;
  info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16 | byteOrder;
  SNDFILE* sound = sf_open(file.c_str(), SFM_WRITE, &info);
  ASSERT_NE(sound, nullptr) << sf_strerror(nullptr);
  std::vector<float> samples;
  for (int i = 0; i < frames; ++i) {
    samples.push_back(left);
    samples.push_back(right);
  }
  sf_writef_float(sound, samples.data(), frames);
  sf_close(sound);
}

int countOf(const std::string& text, const std::string& word) {
  int n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(SoundFile, DecodesCafAndMixesChannelsToMono) {
  TempFolder folder;
  writeStereoCaf(folder.path() / "tone.caf", 100, 0.5f, -0.25f);
  auto sound = TSDecodeSoundFile(folder.path() / "tone.caf");
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->sampleRate, 22050);
  ASSERT_EQ(sound->samples.size(), 100u);
  for (int16_t sample : sound->samples) EXPECT_NEAR(sample, 0.125 * 32767, 2);
}

TEST(SoundFile, MissingOrGarbageFilesDecodeToNothing) {
  TempFolder folder;
  writeText(folder.path() / "garbage.caf", "not a sound at all");
  writeText(folder.path() / "empty.caf", "");
  EXPECT_FALSE(TSDecodeSoundFile(folder.path() / "missing.caf"));
  EXPECT_FALSE(TSDecodeSoundFile(folder.path() / "garbage.caf"));
  EXPECT_FALSE(TSDecodeSoundFile(folder.path() / "empty.caf"));
  EXPECT_FALSE(TSDecodeSoundFile(folder.path()));
}

// OpenAL Soft's null output stands in for a sound card, so the files are really decoded and
// queued; a file that cannot be played is mentioned once, and nothing fails.
// The browser build decodes effects with its own CAF reader: it must give libsndfile's samples
// for every effect the build generates, and for a stereo file in the other byte order.
TEST(SoundFile, CafReaderGivesLibsndfilesSamples) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(TESSILO_ASSET_DIR "/SFX")) {
    if (entry.path().extension() == ".caf") files.push_back(entry.path());
  }
  ASSERT_GE(files.size(), 5u);
  TempFolder folder;
  writeStereoCaf(folder.path() / "big.caf", 300, 0.7f, -0.2f, SF_ENDIAN_BIG);
  writeStereoCaf(folder.path() / "little.caf", 300, -0.9f, 0.3f, SF_ENDIAN_LITTLE);
  files.push_back(folder.path() / "big.caf");
  files.push_back(folder.path() / "little.caf");
  for (const auto& file : files) {
    auto reference = TSDecodeSoundFile(file);
    auto ours = TSDecodeCafFile(file);
    ASSERT_TRUE(reference && ours) << file;
    EXPECT_EQ(ours->sampleRate, reference->sampleRate) << file;
    EXPECT_EQ(ours->samples, reference->samples) << file;
  }
}

TEST(SoundFile, CafReaderRefusesDamagedFiles) {
  TempFolder folder;
  writeStereoCaf(folder.path() / "tone.caf", 100, 0.5f, 0.5f);
  std::ifstream in(folder.path() / "tone.caf", std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(TSDecodeCafFile(folder.path() / "tone.caf"));
  // Cut anywhere before the samples, or not a CAF at all: nothing, and no read past the end.
  for (size_t length :
       {size_t{0}, size_t{4}, size_t{8}, size_t{30}, size_t{60}, whole.size() / 2}) {
    writeText(folder.path() / "cut.caf", whole.substr(0, length));
    EXPECT_FALSE(TSDecodeCafFile(folder.path() / "cut.caf")) << length;
  }
  writeText(folder.path() / "garbage.caf", "not a sound at all");
  EXPECT_FALSE(TSDecodeCafFile(folder.path() / "garbage.caf"));
  EXPECT_FALSE(TSDecodeCafFile(folder.path() / "missing.caf"));
}

TEST(OpenALAudioEngine, UnplayableFilesAreReportedOnceAndNothingFails) {
  ::setenv("ALSOFT_DRIVERS", "null", 1);
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "SFX");
  writeStereoCaf(folder.path() / "SFX" / "Good.caf", 2205, 0.1f, 0.1f);
  writeText(folder.path() / "SFX" / "Bad.caf", "garbage");

  testing::internal::CaptureStderr();
  {
    auto engine = TSMakeOpenALAudioEngine(folder.path());
    for (int i = 0; i < 40; ++i) {
      engine->playEffect("SFX/Good.caf", 0.5f, 1.2f + i * 0.05f, (i % 3) - 1.0f, false);
      engine->playEffect("SFX/Missing.caf", 1, 1, 0, false);
      engine->playEffect("SFX/Bad.caf", 1, 1, 0, false);
    }
    engine->playEffect("SFX/Good.caf", -1, 0, 5, true);  // out-of-range parameters are clamped
  }
  std::string messages = testing::internal::GetCapturedStderr();
  EXPECT_EQ(countOf(messages, "no audio device"), 0);
  EXPECT_EQ(countOf(messages, "Missing.caf"), 1);
  EXPECT_EQ(countOf(messages, "Bad.caf"), 1);
  EXPECT_EQ(countOf(messages, "Good.caf"), 0);
}

// Without any output device the engine still plays (nothing), says so once and exits cleanly.
// A child process, so that OpenAL reads its backend list afresh.
TEST(OpenALAudioEngineDeathTest, NoDeviceIsSilentAndSaidOnce) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  EXPECT_EXIT(
      {
        ::setenv("ALSOFT_DRIVERS", "no-such-backend", 1);
        auto engine = TSMakeOpenALAudioEngine("/no/such/folder");
        for (int i = 0; i < 3; ++i) engine->playEffect("SFX/Bomb.caf", 1, 1, 0, false);
        engine.reset();
        std::fprintf(stderr, "done\n");
        std::exit(0);
      },
      testing::ExitedWithCode(0), "no audio device, effects are silent\ndone");
}
