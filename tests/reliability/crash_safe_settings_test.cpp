// The settings file under a writer killed at random moments and under failing writes: what is
// left behind always loads as one whole version, and a failed flush keeps the old file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "platform/settings/json_settings_store.h"
#include "tests/platform/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Large enough that a write and its sync take a while, so kills often land inside one.
constexpr size_t kPayloadSize = 8 * 1024;

// The payload that belongs to a generation: a loaded file whose payload matches its generation
// is one whole version, not a mix of two.
std::string payloadOf(int64_t generation) {
  std::string unit = std::to_string(generation) + ";";
  std::string payload;
  while (payload.size() < kPayloadSize) payload += unit;
  return payload;
}

void storeGeneration(TSSettingsStore& store, int64_t generation) {
  store.setObject("Generation", generation);
  store.setObject("Payload", payloadOf(generation));
}

// The child's whole life: load, then flush newer generations until it is killed.
[[noreturn]] void writeForever(const fs::path& file) {
  TSJsonSettingsStore store(file);
  for (int64_t generation = store.integerForKey("Generation") + 1;; ++generation) {
    storeGeneration(store, generation);
    store.synchronize();
  }
}

// Names in the folder other than the settings file itself, by kind.
struct Leftovers {
  int temporary = 0;
  int damaged = 0;
  int other = 0;
};

Leftovers leftoversIn(const fs::path& folder, bool removeTemporary) {
  Leftovers found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (name == kTSSettingsFileName) continue;
    if (name.starts_with("settings.json.tmp-")) {
      ++found.temporary;
      if (removeTemporary) fs::remove_all(entry.path());
    } else if (name.starts_with("settings.json.damaged-")) {
      ++found.damaged;
    } else {
      ++found.other;
    }
  }
  return found;
}

// Runs `work` in a child process and returns its exit status (-1 when it did not exit).
template <typename Work>
int exitStatusOfChild(Work work) {
  pid_t child = ::fork();
  if (child == 0) ::_exit(work());
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class CrashSafeSettings : public testing::Test {
 protected:
  fs::path file() const { return folder.path() / kTSSettingsFileName; }

  void writeGeneration(int64_t generation) {
    TSJsonSettingsStore store(file());
    storeGeneration(store, generation);
    ASSERT_TRUE(store.synchronize());
  }

  TempFolder folder;
};

}  // namespace

TEST_F(CrashSafeSettings, EveryFileLeftByAKilledWriterLoadsAsOneWholeVersion) {
  constexpr int kKills = 500;
  writeGeneration(0);
  const std::string firstText = readText(file());

  std::mt19937 random(20261218);
  std::uniform_int_distribution<int> delayMicroseconds(0, 25000);
  int64_t lastGeneration = 0;
  int killsThatAdvanced = 0;
  int killsInsideAWrite = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) writeForever(file());
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ASSERT_EQ(::kill(writer, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(writer, &status, 0), writer);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself at kill " << kill;

    // A temporary file left behind means the kill fell between its creation and the rename.
    Leftovers before = leftoversIn(folder.path(), /*removeTemporary=*/true);
    killsInsideAWrite += before.temporary > 0;

    TSJsonSettingsStore loaded(file());
    int64_t generation = loaded.integerForKey("Generation");
    ASSERT_EQ(loaded.stringForKey("Payload"), payloadOf(generation)) << "at kill " << kill;
    ASSERT_GE(generation, lastGeneration) << "an older version came back at kill " << kill;
    Leftovers after = leftoversIn(folder.path(), false);
    ASSERT_EQ(after.damaged, 0) << "the file did not parse at kill " << kill;
    ASSERT_EQ(after.other, 0);
    killsThatAdvanced += generation > lastGeneration;
    lastGeneration = generation;
  }
  std::printf("%d kills: %d after a completed flush, %d inside a flush\n", kKills,
              killsThatAdvanced, killsInsideAWrite);
  // The kills must have hit the writer both before and inside its flushes to prove anything.
  EXPECT_GT(killsThatAdvanced, kKills / 10);
  EXPECT_LT(killsThatAdvanced, kKills);
  EXPECT_GT(killsInsideAWrite, 0);
  EXPECT_NE(readText(file()), firstText);
}

// Ways for a flush to fail, each set up inside the child process that flushes.
struct WriteFault {
  const char* name;
  void (*arrange)(const fs::path& file);
  friend void PrintTo(const WriteFault& fault, std::ostream* out) { *out << fault.name; }
};

void limitFileSize(const fs::path&) {
  // What a full disk does to the write: it stops short with an error, partway through.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  ::getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = 4096;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

void blockTheTemporaryName(const fs::path& file) {
  // Even root cannot open a folder for writing.
  std::string temporary = file.string() + ".tmp-" + std::to_string(::getpid());
  ::mkdir(temporary.c_str(), 0755);
}

class FailingWrite : public CrashSafeSettings, public testing::WithParamInterface<WriteFault> {};

TEST_P(FailingWrite, IsReportedAndKeepsTheOldFile) {
  writeGeneration(3);
  const std::string oldText = readText(file());
  const WriteFault fault = GetParam();

  int status = exitStatusOfChild([&] {
    TSJsonSettingsStore store(file());
    fault.arrange(file());
    storeGeneration(store, 4);
    return store.synchronize() ? 1 : 0;
  });
  ASSERT_EQ(status, 0) << "the failed flush was not reported";

  EXPECT_EQ(readText(file()), oldText);
  TSJsonSettingsStore reloaded(file());
  EXPECT_EQ(reloaded.integerForKey("Generation"), 3);
  Leftovers left = leftoversIn(folder.path(), true);
  EXPECT_EQ(left.damaged, 0);
  EXPECT_EQ(left.other, 0);
  if (std::string(fault.name) == "FileSizeLimit") {
    EXPECT_EQ(left.temporary, 0) << "a partial temporary file was left behind";
  }
}

TEST_F(CrashSafeSettings, AStoreWhoseFlushFailedWritesItsValuesOnceWritingWorksAgain) {
  writeGeneration(3);
  int status = exitStatusOfChild([&] {
    TSJsonSettingsStore store(file());
    rlimit original{};
    ::getrlimit(RLIMIT_FSIZE, &original);
    limitFileSize(file());
    storeGeneration(store, 4);
    bool failed = !store.synchronize();
    ::setrlimit(RLIMIT_FSIZE, &original);
    return failed && store.synchronize() ? 0 : 1;
  });
  ASSERT_EQ(status, 0);
  TSJsonSettingsStore reloaded(file());
  EXPECT_EQ(reloaded.integerForKey("Generation"), 4);
  EXPECT_EQ(reloaded.stringForKey("Payload"), payloadOf(4));
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingWrite,
                         testing::Values(WriteFault{"FileSizeLimit", limitFileSize},
                                         WriteFault{"TemporaryNameTaken", blockTheTemporaryName}),
                         [](const auto& test) { return std::string(test.param.name); });
