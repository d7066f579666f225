// The image provider reads sizes from PNG headers and picks the device's variant of an image.
#include "platform/assets/asset_image_provider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/assets/png_header.h"

namespace {

namespace fs = std::filesystem;

// The 24 bytes a PNG starts with: signature, IHDR length and type, width, height.
std::string pngHead(uint32_t w, uint32_t h) {
  std::string bytes = "\x89PNG\r\n\x1a\n";
  // The explicit length of 4 is needed: the literal starts with null bytes, and without it the
  // string would be built empty.
  bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (uint32_t v : {w, h}) {
    // Writes the highest byte first, as PNG does: 640 is 0x280 and becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
  }
  return bytes + std::string(17, '\0');  // the rest of IHDR and its CRC; never read
}

class AssetFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so different tests of this fixture do not share a
    // folder.
    folder_ =
        fs::temp_directory_path() /
        ("tessilo-images-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that stopped before TearDown may have left behind.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    write("Orb.png", pngHead(52, 52));
    write("Orb@2x.png", pngHead(104, 104));
    write("Orb~tablet.png", pngHead(108, 108));
    write("Orb~tablet@2x.png", pngHead(216, 216));
    write("Button@2x.png", pngHead(120, 90));  // only a 2x file: half its pixels in points
    write("Broken.png", "not a picture at all, just text long enough");
    write("notes.txt", "ignored");
  }
  void TearDown() override { fs::remove_all(folder_); }
  void write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps the line-end bytes of the signature unchanged. The temporary stream closes
    // at the end of the statement, so the file is complete before it is read.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  fs::path folder_;
};

TEST_F(AssetFolder, SizesInPointsFollowTheDeviceVariant) {
  TSAssetImageProvider phone(folder_, false);
  TSAssetImageProvider tablet(folder_, true);
  EXPECT_EQ(phone.imageSize("Orb"), TSSizeMake(52, 52));
  EXPECT_EQ(tablet.imageSize("Orb"), TSSizeMake(108, 108));
  // No tablet variant: the tablet uses the common one.
  EXPECT_EQ(tablet.imageSize("Button"), TSSizeMake(60, 45));
  EXPECT_EQ(phone.imageSize("Button"), TSSizeMake(60, 45));
}

TEST_F(AssetFolder, UnknownDamagedOrEscapingNamesHaveNoSize) {
  TSAssetImageProvider phone(folder_, false);
  // Broken has a .png file with no PNG header, notes exists only as .txt, and two names contain a
  // path even though an Orb.png lies in the folder.
  for (const char* name : {"Missing", "Broken", "", "../Orb", "GameAssets/Orb", "notes"}) {
    EXPECT_EQ(phone.imageSize(name), TSSize{}) << name;
  }
}

TEST_F(AssetFolder, FilePrefersTheDisplayScaleWithinTheDeviceVariant) {
  TSAssetImageProvider tablet(folder_, true);
  auto sharp = tablet.imageFile("Orb", 2);
  ASSERT_TRUE(sharp);
  EXPECT_EQ(sharp->path.filename(), "Orb~tablet@2x.png");
  EXPECT_EQ(sharp->pixelsPerPoint, 2);
  auto plain = tablet.imageFile("Orb", 1);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->path.filename(), "Orb~tablet.png");
  auto onlyDouble = TSAssetImageProvider(folder_, false).imageFile("Button", 1);
  ASSERT_TRUE(onlyDouble);
  // Scale 1 was asked for but only the 2x file exists, so the result reports the scale of the file
  // found, not the one requested.
  EXPECT_EQ(onlyDouble->pixelsPerPoint, 2);
  EXPECT_FALSE(tablet.imageFile("Missing", 2));
}

TEST_F(AssetFolder, AtlasListsEachImageOnce) {
  TSAssetImageProvider phone(folder_, false);
  // Orb's four files count as one name. Broken is listed although it has no readable size, so a
  // listed name is no promise of a size.
  EXPECT_EQ(phone.imageNamesInAtlas("GameAssets"),
            (std::vector<std::string>{"Broken", "Button", "Orb"}));
  EXPECT_TRUE(phone.imageNamesInAtlas("Elsewhere").empty());
  EXPECT_TRUE(
      TSAssetImageProvider(folder_ / "absent", false).imageNamesInAtlas("GameAssets").empty());
}

TEST_F(AssetFolder, PngHeaderRejectsWhatIsNoPng) {
  struct Case {
    const char* label;
    std::string bytes;
  };
  std::string wrongChunk = pngHead(10, 10);
  // Bytes 0 to 7 are the signature and 8 to 11 the chunk length, so offset 12 is the chunk type.
  // The replacement has the same length and leaves the size fields in place.
  wrongChunk.replace(12, 4, "IDAT");
  // The cut to 20 bytes keeps the width but loses the height, which starts at byte 20. 0x80000000
  // is one more than the largest size PNG allows.
  const Case cases[] = {
      {"empty", ""},
      {"truncated", pngHead(10, 10).substr(0, 20)},
      {"zero width", pngHead(0, 10)},
      {"too large", pngHead(0x80000000u, 10)},
      {"first chunk not IHDR", wrongChunk},
  };
  for (const auto& c : cases) {
    write("case.png", c.bytes);
    EXPECT_FALSE(TSReadPngSize(folder_ / "case.png")) << c.label;
  }
  write("case.png", pngHead(640, 480));
  EXPECT_EQ(TSReadPngSize(folder_ / "case.png"), (TSPixelSize{640, 480}));
}

}  // namespace
