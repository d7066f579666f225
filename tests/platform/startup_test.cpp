// The data folder lookup, the device class choice and the start-up wiring.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/audio/recording_audio_engine.h"
#include "platform/backends.h"
#include "platform/data_dir.h"
#include "platform/device_class.h"
#include "temp_folder.h"

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // getenv points into the environment, which the setenv below may overwrite, so the old text is
    // copied first.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer and used again in the destructor, so the name must outlive the object,
  // as a string literal does.
  const char* name_;
  // No value means the variable was not set, which differs from set but empty: the destructor then
  // unsets it.
  std::optional<std::string> old_;
};

}  // namespace

TEST(DataDirectory, FollowsTheEnvironmentInOrderAndCreatesTheFolder) {
  TempFolder folder;
  const std::string root = folder.path().string();
  struct Case {
    const char* tessilo;
    const char* xdg;
    std::filesystem::path expected;
  };
  const Case cases[] = {
      {"/own", "/xdg", root + "/own"},
      {nullptr, "/xdg", root + "/xdg/tessilo"},
      {"", "", root + "/home/.local/share/tessilo"},
      {nullptr, nullptr, root + "/home/.local/share/tessilo"},
  };
  // HOME points into the temporary folder because the last two rows fall back to it and create
  // folders there.
  ScopedEnv home("HOME", (root + "/home").c_str());
  for (const Case& c : cases) {
    // An empty string stays empty instead of turning into the root folder. The null check two
    // lines down then keeps unset and empty apart, so both are tried.
    std::string tessilo = c.tessilo && *c.tessilo ? root + c.tessilo : "";
    std::string xdg = c.xdg && *c.xdg ? root + c.xdg : "";
    ScopedEnv a("TESSILO_DATA_DIR", c.tessilo ? tessilo.c_str() : nullptr);
    ScopedEnv b("XDG_DATA_HOME", c.xdg ? xdg.c_str() : nullptr);
    EXPECT_EQ(TSDataDirectory(), c.expected);
    EXPECT_TRUE(std::filesystem::is_directory(c.expected));
  }
}

TEST(DeviceClass, CommandLineThenSettingThenPhone) {
  struct Case {
    std::vector<const char*> argv;
    std::optional<std::string> setting;
    TSDeviceClass expected;
  };
  // An unknown name falls through to the setting: "--device watch" with tablet stored gives
  // tablet. A "--device" with nothing after it ends at phone, and so does the stored "Tablet",
  // since the capital makes it no match.
  const Case cases[] = {
      {{"tessilo"}, std::nullopt, TSDeviceClassPhone},
      {{"tessilo"}, "tablet", TSDeviceClassTablet},
      {{"tessilo", "--device", "tablet"}, "phone", TSDeviceClassTablet},
      {{"tessilo", "--device=phone"}, "tablet", TSDeviceClassPhone},
      {{"tessilo", "--device", "watch"}, "tablet", TSDeviceClassTablet},
      {{"tessilo", "--device"}, std::nullopt, TSDeviceClassPhone},
      {{"tessilo"}, "Tablet", TSDeviceClassPhone},
  };
  for (const Case& c : cases) {
    TSMemorySettingsStore store;
    if (c.setting) store.setObject(kTSDeviceClassKey, *c.setting);
    // The chosen class is shared by the whole process, so the previous row's choice must go before
    // the next row is tried.
    TSResetDeviceClass();
    testing::internal::CaptureStderr();
    TSDeviceClass chosen =
        TSConfigureDeviceClass(static_cast<int>(c.argv.size()), c.argv.data(), store);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(chosen, c.expected);
    EXPECT_EQ(TSCurrentDeviceClass(), c.expected);
  }
  TSResetDeviceClass();
}

TEST(DeviceClass, UnknownNameIsReported) {
  const char* argv[] = {"tessilo", "--device", "watch"};
  TSMemorySettingsStore store;
  testing::internal::CaptureStderr();
  TSConfigureDeviceClass(3, argv, store);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("watch"), std::string::npos);
  TSResetDeviceClass();
}

TEST(Backends, InstallReadsTheDataFolderSettingsThenTheDeviceClass) {
  TempFolder folder;
  // Must be set before the install call, which finds settings.json through this variable.
  ScopedEnv data("TESSILO_DATA_DIR", folder.path().c_str());
  writeText(folder.path() / "settings.json", R"({"DeviceClass": "tablet", "SoundEnabled": false})");
  const char* argv[] = {"tessilo-sim"};
  TSInstalledBackends installed = TSInstallBackends(1, argv, TSAudioBackendRecording);

  EXPECT_EQ(installed.deviceClass, TSDeviceClassTablet);
  EXPECT_EQ(TSCurrentDeviceClass(), TSDeviceClassTablet);
  // Comparing addresses shows that the installed object itself is the shared one, not an equal
  // copy.
  EXPECT_EQ(&TSSettingsStore::standard(), installed.settings.get());
  EXPECT_EQ(TSSettingsStore::standard().objectForKey("SoundEnabled"), TSValue(false));
  EXPECT_EQ(&TSAudioEngine::shared(), installed.audio.get());
  EXPECT_NE(dynamic_cast<TSRecordingAudioEngine*>(installed.audio.get()), nullptr);

  // The shared store and engine outlive this test, so they are reset for the tests that follow.
  TSSettingsStore::setStandard(nullptr);
  TSAudioEngine::setShared(nullptr);
  TSResetDeviceClass();
}
