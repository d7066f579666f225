// The recording's append file on a disk that fills for a moment: the short write's bytes are
// cut back off the file and written again at the next append.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "platform/files/append_file.h"
#include "temp_folder.h"

namespace {

// A file size limit for as long as it lives: writes past it fail like those on a full disk.
class SizeLimit {
 public:
  explicit SizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    oldSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldSignal_);
  }
  SizeLimit(const SizeLimit&) = delete;
  SizeLimit& operator=(const SizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldSignal_;
};

TEST(AppendFile, AShortWriteIsCutBackAndWrittenAgainWithTheNextPiece) {
  TempFolder folder;
  const auto path = folder.path() / "game.tsr";
  TSAppendFile file(path, true);
  ASSERT_TRUE(file.append("first piece;"));
  {
    SizeLimit limit(16);  // the second piece fits only in part
    EXPECT_FALSE(file.append("second piece;"));
    EXPECT_EQ(readText(path), "first piece;");
    EXPECT_FALSE(file.sync());  // what waits is not on the disk
  }
  EXPECT_TRUE(file.append("third piece;"));
  EXPECT_TRUE(file.sync());
  EXPECT_EQ(readText(path), "first piece;second piece;third piece;");
}

TEST(AppendFile, IsCutBackToItsLastWholePieceBeforeItIsContinued) {
  TempFolder folder;
  const auto path = folder.path() / "game.tsr";
  writeText(path, "whole;torn pie");
  TSAppendFile file(path, false);
  ASSERT_TRUE(file.cutTo(6));
  ASSERT_TRUE(file.append("next;"));
  EXPECT_EQ(readText(path), "whole;next;");
}

}  // namespace
