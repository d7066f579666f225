// Runs the real game binary headless and checks the frames it writes: the scene's white
// background, the resting red orb tinted red, the size of the frame, and a replayed touch.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

class Frame {
 public:
  explicit Frame(const fs::path& file) : surface_(IMG_Load(file.c_str())) {
    if (surface_) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface_);
      surface_ = converted;
    }
  }
  ~Frame() { SDL_FreeSurface(surface_); }
  bool loaded() const { return surface_ != nullptr; }
  int width() const { return surface_->w; }
  int height() const { return surface_->h; }
  // The colour at a scene point (y up) of a frame drawn at `scale` pixels per point.
  Rgb at(float x, float y, int scale) const {
    const int px = static_cast<int>(x * scale);
    const int py = surface_->h - 1 - static_cast<int>(y * scale);
    const Uint32 p = static_cast<const Uint32*>(surface_->pixels)[py * surface_->pitch / 4 + px];
    return {static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff),
            static_cast<int>(p & 0xff)};
  }

 private:
  SDL_Surface* surface_;
};

// Runs the game with the arguments and no display; true when it exits with 0. Each test has
// its own data folder: the game holds its folder, and ctest runs these tests side by side.
bool runGame(const std::string& args) {
  const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string command =
      "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null "
      "TESSILO_DATA_DIR='" TESSILO_E2E_WORK_DIR "/data-" +
      test + "' '" TESSILO_GAME_BINARY "' --demo " + args;
  return std::system(command.c_str()) == 0;
}

fs::path workFile(const std::string& name) {
  fs::create_directories(TESSILO_E2E_WORK_DIR);
  const fs::path file = fs::path(TESSILO_E2E_WORK_DIR) / name;
  fs::remove(file);
  return file;
}

void expectWhite(Rgb c) {
  EXPECT_GE(c.r, 253);
  EXPECT_GE(c.g, 253);
  EXPECT_GE(c.b, 253);
}

// The red display colour (235, 61, 0) shaded by the orb's light grey body.
void expectOrbRed(Rgb c) {
  EXPECT_GT(c.r, 170);
  EXPECT_LT(c.g, 80);
  EXPECT_LT(c.b, 30);
}

// Orb 4 is the plain red one; orbs go round the columns in turn, so it rests in column 4 of
// the bottom row.
TEST(DemoScreenshot, PhoneOrbsSettleTintedOnTheWhiteScene) {
  const fs::path shot = workFile("phone.png");
  ASSERT_TRUE(runGame("--screenshot '" + shot.string() + "' --frames 420 --scale 1 --software"));
  Frame frame(shot);
  ASSERT_TRUE(frame.loaded());
  EXPECT_EQ(frame.width(), 320);
  EXPECT_EQ(frame.height(), 568);
  expectWhite(frame.at(5, 560, 1));
  expectWhite(frame.at(318, 300, 1));  // right of the six columns
  expectOrbRed(frame.at(53 * 4.5f, 26.5f, 1));
  const Rgb green = frame.at(26.5f, 26.5f, 1);  // orb 0: green (63, 184, 120)
  EXPECT_GT(green.g, green.r + 60);
  EXPECT_GT(green.g, green.b + 30);
}

TEST(DemoScreenshot, TabletFrameIsTheTabletScene) {
  const fs::path shot = workFile("tablet.png");
  ASSERT_TRUE(runGame("--device tablet --screenshot '" + shot.string() +
                      "' --frames 420 --scale 1 --software"));
  Frame frame(shot);
  ASSERT_TRUE(frame.loaded());
  EXPECT_EQ(frame.width(), 768);
  EXPECT_EQ(frame.height(), 1024);
  expectWhite(frame.at(10, 1000, 1));
  expectOrbRed(frame.at(110 * 4.5f, 55, 1));
}

TEST(DemoScreenshot, ReplayedTouchReachesTheScene) {
  // The demo marks the row under a held finger with a translucent grey bar.
  const fs::path script = workFile("touch.txt");
  std::ofstream(script) << "0.2 down 100 300\n0.4 move 120 400\n";
  const fs::path shot = workFile("touch.png");
  // No --scale: a headless frame is drawn at two pixels per point.
  ASSERT_TRUE(runGame("--input '" + script.string() + "' --screenshot '" + shot.string() +
                      "' --frames 40 --software"));
  Frame frame(shot);
  ASSERT_TRUE(frame.loaded());
  EXPECT_EQ(frame.width(), 640);
  // Grey (123) at alpha 40/255 over white: about 234.
  const Rgb bar = frame.at(310, 400, 2);
  EXPECT_NEAR(bar.r, 234, 4);
  EXPECT_NEAR(bar.b, 234, 4);
  expectWhite(frame.at(310, 300, 2));  // the bar followed the finger
}

TEST(DemoScreenshot, BadArgumentsAreRefusedWithoutOpeningAWindow) {
  EXPECT_FALSE(runGame("--frames none 2>/dev/null"));
}

}  // namespace
