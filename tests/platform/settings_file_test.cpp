// The JSON settings file: round trips of every kind, atomic flushes, damaged files kept aside.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/settings/json_settings_store.h"
#include "temp_folder.h"

namespace {

// Finds the copies by prefix alone, so the tests don't depend on what follows "damaged-".
// Directory order is unspecified: callers use the count, or take the first element once they know
// there is just one.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().starts_with("settings.json.damaged-")) {
      found.push_back(entry.path());
    }
  }
  return found;
}

// file() only names a path. No settings file exists until the test writes one or a store is
// flushed, so tests can start from a missing file.
class SettingsFile : public testing::Test {
 protected:
  std::filesystem::path file() const { return folder.path() / "settings.json"; }
  TempFolder folder;
};

}  // namespace

TEST_F(SettingsFile, EveryKindRoundTripsAsItsOwnKind) {
  // 4000000000 is above the largest signed 32-bit integer, so it would come back negative if it
  // were narrowed to one.
  TSValue::DictionaryType score = {{"v0", uint32_t{4000000000u}}, {"v1", 7}};
  {
    TSJsonSettingsStore store(file());
    store.setObject("Bool", false);
    // This is -(2^53 + 1), which a double cannot hold: read through one, it would come back as
    // -9007199254740992.
    store.setObject("Integer", int64_t{-9007199254740993});
    store.setObject("WholeReal", 2.0);
    store.setObject("Real", 0.4000000059604645);
    store.setObject("Text", "caf\xc3\xa9 \"quoted\"\n");
    store.setObject("Empty", "");
    store.setObject("List", TSValue::ListType{1, 1.5, "x", TSValue::ListType{}});
    store.setObject("Score", score);
    ASSERT_TRUE(store.synchronize());
  }
  // The writing store is gone by now, so what this one returns can only come from the file.
  TSJsonSettingsStore reloaded(file());
  EXPECT_EQ(reloaded.objectForKey("Bool"), TSValue(false));
  EXPECT_EQ(reloaded.objectForKey("Integer"), TSValue(int64_t{-9007199254740993}));
  EXPECT_EQ(reloaded.objectForKey("WholeReal"), TSValue(2.0));  // a real, not the integer 2
  EXPECT_EQ(reloaded.objectForKey("Real"), TSValue(0.4000000059604645));
  EXPECT_EQ(reloaded.stringForKey("Text"), "caf\xc3\xa9 \"quoted\"\n");
  // An empty string is a value and has to stay distinct from a missing key, which would give no
  // string at all.
  EXPECT_EQ(reloaded.stringForKey("Empty"), "");
  EXPECT_EQ(reloaded.objectForKey("List"),
            TSValue(TSValue::ListType{1, 1.5, "x", TSValue::ListType{}}));
  EXPECT_EQ(reloaded.objectForKey("Score"), TSValue(score));
  EXPECT_EQ(reloaded.objectForKey("Score")->operator[]("v0").integerValue(), 4000000000);
}

TEST_F(SettingsFile, RemovalAndNoValuePersistAsMissingKeys) {
  TSJsonSettingsStore store(file());
  store.setObject("SavedGame", "line");
  store.setObject("Gone", 1);
  ASSERT_TRUE(store.synchronize());
  // Both keys are already on the disk, so the second flush has to take them out of the file.
  // Setting an empty TSValue counts as a removal just like removeObjectForKey.
  store.removeObjectForKey("SavedGame");
  store.setObject("Gone", TSValue());
  ASSERT_TRUE(store.synchronize());
  TSJsonSettingsStore reloaded(file());
  EXPECT_FALSE(reloaded.objectForKey("SavedGame"));
  EXPECT_FALSE(reloaded.objectForKey("Gone"));
}

TEST_F(SettingsFile, ValuesStayInMemoryUntilSynchronized) {
  TSJsonSettingsStore store(file());
  store.setObject("SoundEnabled", false);
  EXPECT_FALSE(std::filesystem::exists(file()));
  // A second store on the same path knows only what is on the disk, which makes it the tests' way
  // to look behind the first store's memory.
  EXPECT_FALSE(TSJsonSettingsStore(file()).objectForKey("SoundEnabled"));
}

TEST_F(SettingsFile, FailedWriteKeepsOldFileAndReportsFalse) {
  TSJsonSettingsStore store(file());
  store.setObject("Stats", 1);
  ASSERT_TRUE(store.synchronize());
  const std::string before = readText(file());

  // A folder in the way of the temporary file makes the write fail, even for root.
  std::filesystem::create_directory(file().string() + ".tmp-" + std::to_string(::getpid()));
  // The blocking folder has the name the store gives its temporary file, process id included, so
  // the two have to change together. It is made after the first flush, which needs that name free.
  store.setObject("Stats", 2);
  EXPECT_FALSE(store.synchronize());
  EXPECT_EQ(readText(file()), before);
  EXPECT_EQ(store.integerForKey("Stats"), 2);  // nothing lost in memory; a later flush retries
}

TEST_F(SettingsFile, TemporaryFilesOfKilledWritersAreClearedOnLoad) {
  // The child ends at once, which yields the id of a process that has just existed. _exit keeps it
  // from running the test program's exit handlers or flushing its copied output buffers.
  pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  // Until it is waited for, an ended child keeps its id as a zombie and could still pass for a
  // running process.
  ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
  auto leftover = [&](const std::string& suffix) {
    std::filesystem::path path = folder.path() / ("settings.json.tmp-" + suffix);
    std::ofstream(path) << "{";
    return path;
  };
  const auto dead = leftover(std::to_string(gone));
  const auto live = leftover(std::to_string(::getpid()));
  // A suffix that is no process id names no writer, so the file has to be left alone.
  const auto other = leftover("notes");

  // The clearing belongs to the constructor: nothing is flushed before the checks.
  TSJsonSettingsStore store(file());
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(live));  // a running writer may still rename it
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(SettingsFile, WriteIntoMissingFolderCreatesIt) {
  std::filesystem::path nested = folder.path() / "a" / "b" / "settings.json";
  TSJsonSettingsStore store(nested);
  store.setObject("k", 1);
  EXPECT_TRUE(store.synchronize());
  EXPECT_EQ(TSJsonSettingsStore(nested).integerForKey("k"), 1);
}

TEST_F(SettingsFile, DamagedFileIsKeptAsideAndDefaultsUsed) {
  // A parser that calls itself for each list could run out of stack at 100000 levels, so this has
  // to end as a damaged file and not as a crash.
  const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  // 65 nested: the object and 64 lists.
  const std::string deep65 = "{\"a\": " + std::string(64, '[') + std::string(64, ']') + "}";
  // The cases are text cut short, valid JSON whose top level is not an object, an empty file,
  // binary data, and nesting that is far too deep or one level too deep.
  const std::string damaged[] = {"{\"SoundEnabled\": fal", "[1, 2, 3]", "\"text\"", "",
                                 "\x89PNG\r\n\x1a\n",      deep,        deep65};
  for (const std::string& contents : damaged) {
    // The trace is shortened because one of the cases is over 200000 characters long.
    SCOPED_TRACE(contents.substr(0, 40));
    // A folder for each case, so that the count of damaged copies starts from zero.
    TempFolder local;
    std::filesystem::path path = local.path() / "settings.json";
    writeText(path, contents);

    // The capture surrounds the constructor because that is where the file is read and the
    // complaint made.
    testing::internal::CaptureStderr();
    TSJsonSettingsStore store(path);
    std::string messages = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(store.objectForKey("SoundEnabled"));
    EXPECT_EQ(std::count(messages.begin(), messages.end(), '\n'), 1) << messages;
    EXPECT_THAT(messages, testing::HasSubstr("settings.json"));
    auto copies = damagedCopies(local.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readText(copies[0]), contents);
    // The file was moved, not copied, which leaves its name free for the next flush.
    EXPECT_FALSE(std::filesystem::exists(path));

    // The next flush writes a fresh file and leaves the damaged copy alone.
    store.setObject("SoundEnabled", true);
    EXPECT_TRUE(store.synchronize());
    EXPECT_TRUE(TSJsonSettingsStore(path).boolForKey("SoundEnabled"));
    EXPECT_EQ(readText(copies[0]), contents);
  }
}

// The two files are damaged right after each other, so the names of the copies have to differ even
// when no time lies between them.
TEST_F(SettingsFile, SecondDamagedFileDoesNotReplaceTheFirstCopy) {
  writeText(file(), "{");
  testing::internal::CaptureStderr();
  { TSJsonSettingsStore first(file()); }
  writeText(file(), "}");
  { TSJsonSettingsStore second(file()); }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(damagedCopies(folder.path()).size(), 2u);
}

TEST_F(SettingsFile, NullEntriesAndOddKindsLoadWithoutHarm) {
  // The number is 2^64 - 1, beyond the signed 64-bit range, so it is kept as a real. The null
  // reads like a missing key, and a string or dictionary asked for as an integer gives 0.
  writeText(file(), R"({"a": null, "b": 18446744073709551615, "c": {"v0": "x"}})");
  testing::internal::CaptureStderr();
  TSJsonSettingsStore store(file());
  // Odd values are not damage, so nothing is said about them.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(store.objectForKey("a"));
  ASSERT_TRUE(store.objectForKey("b"));
  EXPECT_TRUE(store.objectForKey("b")->isReal());
  EXPECT_EQ(store.objectForKey("c")->operator[]("v0").integerValue(), 0);
  EXPECT_EQ(store.integerForKey("c"), 0);
}

TEST_F(SettingsFile, ValuesJsonCannotHoldAreWrittenSafely) {
  TSJsonSettingsStore store(file());
  store.setObject("BadUtf8", "ok\xff");
  // JSON has no form for NaN, so the key is missing after a reload. One such value must not fail
  // the flush or cost the other keys their values.
  store.setObject("NotANumber", std::numeric_limits<double>::quiet_NaN());
  store.setObject("Kept", 1);
  ASSERT_TRUE(store.synchronize());
  TSJsonSettingsStore reloaded(file());
  EXPECT_EQ(reloaded.stringForKey("BadUtf8"), "ok\xef\xbf\xbd");  // U+FFFD replaces the bad byte
  EXPECT_FALSE(reloaded.objectForKey("NotANumber"));
  EXPECT_EQ(reloaded.integerForKey("Kept"), 1);
}

TEST_F(SettingsFile, FlushesInsideABatchReachTheDiskAsOneWrite) {
  TSJsonSettingsStore store(file());
  store.setObject("Stats", 1);
  ASSERT_TRUE(store.synchronize());
  {
    // While the batch lives, synchronize leaves the file as it is. The write comes when the batch
    // goes out of scope, so the value 2 is on the disk right after the closing brace.
    TSSettingsBatch batch(store);
    store.setObject("Stats", 2);
    store.synchronize();
    store.removeObjectForKey("SavedGame");
    store.synchronize();
    EXPECT_EQ(TSJsonSettingsStore(file()).integerForKey("Stats"), 1) << "nothing written yet";
  }
  EXPECT_EQ(TSJsonSettingsStore(file()).integerForKey("Stats"), 2);
}

TEST_F(SettingsFile, WritesStartingToFailAndWorkingAgainAreToldOnce) {
  TSJsonSettingsStore store(file());
  std::vector<bool> told;
  store.setWriteWatcher([&](bool works) { told.push_back(works); });
  const std::filesystem::path blocker = file().string() + ".tmp-" + std::to_string(::getpid());
  ASSERT_TRUE(store.synchronize());
  std::filesystem::create_directory(blocker);
  // No value changes between the flushes, so a flush has to attempt its write even when there is
  // nothing new to save.
  EXPECT_FALSE(store.synchronize());
  EXPECT_FALSE(store.synchronize());
  EXPECT_FALSE(store.lastWriteSucceeded());
  std::filesystem::remove(blocker);
  EXPECT_TRUE(store.synchronize());
  EXPECT_TRUE(store.synchronize());
  // Five flushes, two calls: the first success, the second failure and the last success change
  // nothing and are not told.
  EXPECT_EQ(told, (std::vector<bool>{false, true}));
}

TEST_F(SettingsFile, AFileOverTheSizeLimitIsKeptAsideAndDefaultsUsed) {
  {
    std::ofstream out(file(), std::ios::binary);
    // The text around the x's adds 14 bytes to the limit. The result is valid JSON, so its size is
    // the only reason to refuse it.
    out << "{\"Stats\": \"";
    out << std::string(kTSSettingsFileLimit, 'x');
    out << "\"}\n";
  }
  testing::internal::CaptureStderr();
  TSJsonSettingsStore store(file());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(store.objectForKey("Stats"));
  EXPECT_THAT(said, testing::HasSubstr("larger than 4 MB"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
  EXPECT_EQ(damagedCopies(folder.path()).size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(file()));

  // A file of exactly the limit still loads.
  const std::string head = "{\"Stats\": \"", tail = "\"}\n";
  writeText(file(),
            head + std::string(kTSSettingsFileLimit - head.size() - tail.size(), 'x') + tail);
  // The x's are 14 fewer than the limit, which brings the whole file to exactly the limit.
  EXPECT_EQ(TSJsonSettingsStore(file()).stringForKey("Stats")->size(),
            kTSSettingsFileLimit - head.size() - tail.size());
}

TEST_F(SettingsFile, AFlushThroughASymbolicLinkWritesItsTarget) {
  const std::filesystem::path elsewhere = folder.path() / "kept" / "real.json";
  std::filesystem::create_directories(elsewhere.parent_path());
  writeText(elsewhere, "{\"Stats\": 1}\n");
  // A relative target counts from the link's own folder, not from the working directory, and the
  // store has to resolve it the same way.
  std::filesystem::create_symlink("kept/real.json", file());

  TSJsonSettingsStore store(file());
  EXPECT_EQ(store.integerForKey("Stats"), 1);
  store.setObject("Stats", 2);
  ASSERT_TRUE(store.synchronize());
  // Renaming a temporary file onto the link's own name would replace the link and leave the target
  // with its old value.
  EXPECT_TRUE(std::filesystem::is_symlink(file())) << "the link was replaced by a file";
  EXPECT_EQ(TSJsonSettingsStore(elsewhere).integerForKey("Stats"), 2);

  // A link whose target is missing makes that file.
  std::filesystem::remove(elsewhere);
  store.setObject("Stats", 3);
  ASSERT_TRUE(store.synchronize());
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
  EXPECT_EQ(TSJsonSettingsStore(elsewhere).integerForKey("Stats"), 3);
}

TEST_F(SettingsFile, SixtyFourNestedListsAndDictionariesLoad) {
  // The object and its 63 lists make 64 levels, the deepest that loads. One more list makes the
  // 65-level case that is kept aside as damaged.
  writeText(file(), "{\"a\": " + std::string(63, '[') + "1" + std::string(63, ']') + "}");
  testing::internal::CaptureStderr();
  TSJsonSettingsStore store(file());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.objectForKey("a"));
}

// A link to anything but a regular file is neither read, nor kept aside, nor written through.
TEST_F(SettingsFile, ALinkToNoRegularFileIsRefusedAndDefaultsUsed) {
  // Targets of the test's own: a fault here must not rename or replace a system file.
  std::vector<std::filesystem::path> targets;
  const std::filesystem::path documents = folder.path() / "Documents";
  std::filesystem::create_directory(documents);
  writeText(documents / "letter.txt", "mine");
  targets.push_back(documents);
  // Opening a FIFO to read waits for a writer, and none comes here, so a store that opened the
  // file before checking its kind could hang.
  const std::filesystem::path fifo = folder.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  targets.push_back(fifo);
  const std::filesystem::path zero = folder.path() / "zero";  // as /dev/zero, where allowed
  // Making a device node usually needs privileges. Where it is refused, this target is left out
  // and the test goes on with the others.
  if (::mknod(zero.c_str(), S_IFCHR | 0644, ::makedev(1, 5)) == 0) targets.push_back(zero);
  for (const std::filesystem::path& target : targets) {
    SCOPED_TRACE(target);
    // Removes the link of the previous round and not its target. In the first round there is
    // nothing to remove, which is no error.
    std::filesystem::remove(file());
    std::filesystem::create_symlink(target, file());
    testing::internal::CaptureStderr();
    TSJsonSettingsStore store(file());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, testing::HasSubstr("not a regular file"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    store.setObject("SoundEnabled", true);
    EXPECT_FALSE(store.synchronize());
    EXPECT_TRUE(std::filesystem::is_symlink(file()));
    // The target has to keep its kind: a flush renamed over it would have left a regular file
    // there.
    EXPECT_FALSE(std::filesystem::is_regular_file(target));
    EXPECT_TRUE(damagedCopies(folder.path()).empty());
  }
  EXPECT_EQ(readText(documents / "letter.txt"), "mine");
  // The letter is still the only entry, so no temporary file or settings file was left in the
  // linked folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(documents), {}), 1);

  // A link going round in a circle cannot be read, and is no file to keep aside either.
  std::filesystem::remove(file());
  // The link names itself, so following it never reaches a file and even its kind cannot be found
  // out. That is why another message is expected here than in the loop.
  std::filesystem::create_symlink(file().filename(), file());
  testing::internal::CaptureStderr();
  TSJsonSettingsStore circle(file());
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("without saving"));
  circle.setObject("SoundEnabled", true);
  EXPECT_FALSE(circle.synchronize());
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
  EXPECT_TRUE(damagedCopies(folder.path()).empty());
}
