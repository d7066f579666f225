// The data folder's lock: a lock that cannot be taken refuses the start with one line, and a
// lock file deleted from under the game stops its settings writes before the next one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/data_dir.h"
#include "platform/settings/json_settings_store.h"
#include "temp_folder.h"

namespace {

TEST(DataFolderLock, ALockThatCannotBeTakenRefusesWithOneLine) {
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path&);
  } cases[] = {
      {"a folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
      {"a FIFO", [](const std::filesystem::path& p) { ::mkfifo(p.c_str(), 0644); }},
      {"a link to a folder",
       [](const std::filesystem::path& p) { std::filesystem::create_directory_symlink("/", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    c.make(folder.path() / kTSDataFolderLockName);
    std::string error;
    EXPECT_FALSE(TSDataFolderLock::acquire(folder.path(), &error));
    EXPECT_THAT(error, testing::HasSubstr("tessilo.lock"));
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

TEST(DataFolderLock, ADeletedOrReplacedLockStopsTheSettingsWrites) {
  for (const bool replaced : {false, true}) {
    SCOPED_TRACE(replaced ? "replaced" : "deleted");
    TempFolder folder;
    std::string error;
    std::shared_ptr<TSDataFolderLock> lock = TSDataFolderLock::acquire(folder.path(), &error);
    ASSERT_TRUE(lock) << error;
    EXPECT_TRUE(lock->stillHeld());
    const auto file = folder.path() / kTSSettingsFileName;
    TSJsonSettingsStore store(file);
    store.setFolderLock(lock);
    store.setObject("NumberOfGames", 3);
    ASSERT_TRUE(store.synchronize());

    std::filesystem::remove(folder.path() / kTSDataFolderLockName);
    // A second process may now take the folder and write its own settings.
    std::unique_ptr<TSDataFolderLock> second;
    if (replaced) second = TSDataFolderLock::acquire(folder.path(), &error);
    EXPECT_FALSE(lock->stillHeld());
    testing::internal::CaptureStderr();
    store.setObject("NumberOfGames", 4);
    EXPECT_FALSE(store.synchronize());
    EXPECT_FALSE(store.synchronize());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(TSJsonSettingsStore(file).integerForKey("NumberOfGames"), 3);
    EXPECT_THAT(said, testing::HasSubstr("lock"));
  }
}

}  // namespace
