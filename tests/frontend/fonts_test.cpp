// The game's font names resolve to installed faces, a missing face falls back to a sans with
// one line on standard error, and widths are measured in those faces.
#include <gtest/gtest.h>

#include <memory>

#include "platform/sdl/font_library.h"
#include "platform/sdl/text_measurer.h"

namespace {

TEST(FontLibrary, GameFontNamesFindTheirFaces) {
  TSFontLibrary fonts;
  struct Case {
    const char* name;
    const char* file;
  };
  for (const Case& c : {Case{"HelveticaNeue-UltraLight", "Lato-Thin.ttf"},
                        Case{"HelveticaNeue-Medium", "Lato-Medium.ttf"},
                        Case{"Courier New", "DejaVuSansMono.ttf"}}) {
    EXPECT_EQ(fonts.fileForFont(c.name).filename(), c.file) << c.name;
  }
}

TEST(FontLibrary, AMissingFaceFallsBackToASansAndSaysSoOnce) {
  // A missing family, and a missing weight of an installed family (which fontconfig would
  // quietly answer with another weight).
  for (const char* name : {"Nonexistent Display Face", "Lato:style=Nonexistent"}) {
    SCOPED_TRACE(name);
    TSFontLibrary fonts;
    testing::internal::CaptureStderr();
    const auto first = fonts.fileForFont(name);
    const auto second = fonts.fileForFont(name);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(said.find(name), std::string::npos);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1);
    EXPECT_NE(fonts.font(name, 20), nullptr);
    EXPECT_EQ(fonts.font(name, 0), nullptr);
  }
}

TEST(TextMeasurer, WidthsComeFromTheFaceAndScaleWithTheSize) {
  auto fonts = std::make_shared<TSFontLibrary>();
  TSSdlTextMeasurer measurer(fonts, 2);
  const float wide = measurer.widthOfText("WWWW", "HelveticaNeue-Medium", 20);
  const float narrow = measurer.widthOfText("iiii", "HelveticaNeue-Medium", 20);
  EXPECT_GT(wide, 2 * narrow);  // a fixed per-character estimate would make them equal
  EXPECT_NEAR(measurer.widthOfText("WWWW", "HelveticaNeue-Medium", 40), 2 * wide, 2);
  EXPECT_EQ(measurer.widthOfText("", "HelveticaNeue-Medium", 20), 0);
  // Monospaced: every character is as wide as another.
  EXPECT_NEAR(measurer.widthOfText("iiii", "Courier New", 20),
              measurer.widthOfText("WWWW", "Courier New", 20), 0.5);
}

}  // namespace
