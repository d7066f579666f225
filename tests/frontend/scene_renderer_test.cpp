// The renderer draws what the node tree says: tint, draw order, alpha, hidden subtrees, whole
// transforms, anchors, labels. Drawn with SDL's software renderer into a surface, read back.
#include "platform/sdl/scene_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>
#include <vector>

#include "engine/label_node.h"
#include "engine/multiline_label_node.h"
#include "engine/sprite_node.h"

namespace {

namespace fs = std::filesystem;

constexpr float kSide = 40;  // scene of 40 x 40 points at 1 pixel per point

struct Rgb {
  int r, g, b;
};

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("tessilo-render-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
    // A fixture image: 8 x 8 opaque white.
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(white, nullptr, 0xffffffff);
    IMG_SavePNG(white, (folder_ / "White.png").c_str());
    SDL_FreeSurface(white);
    // And 8 x 8 with no symmetry: red grows to the right, green downwards, the last row half
    // transparent.
    SDL_Surface* ramp = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        static_cast<Uint32*>(ramp->pixels)[y * ramp->pitch / 4 + x] =
            SDL_MapRGBA(ramp->format, 32 * x + 16, 32 * y + 16, 200, y == 7 ? 128 : 255);
      }
    }
    IMG_SavePNG(ramp, (folder_ / "Ramp.png").c_str());
    SDL_FreeSurface(ramp);
    images_ = std::make_shared<TSAssetImageProvider>(folder_, false);
    textures_ = std::make_shared<TSTextureCache>(images_);

    target_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(target_);
    renderer_ =
        std::make_unique<TSSceneRenderer>(sdl_, 1, images_, std::make_shared<TSFontLibrary>());
    scene_ = TSScene::sceneWithSize({kSide, kSide});
    scene_->setBackgroundColor(TSColor::white());
  }
  void TearDown() override {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(target_);
    fs::remove_all(folder_);
  }

  // The colour at a scene point (y up), after drawing the scene.
  Rgb at(float x, float y) {
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(kSide - y);
    const Uint32 pixel = static_cast<Uint32*>(target_->pixels)[py * target_->pitch / 4 + px];
    Uint8 r, g, b;
    SDL_GetRGB(pixel, target_->format, &r, &g, &b);
    return {r, g, b};
  }
  void draw() {
    renderer_->drawScene(*scene_);
    SDL_RenderPresent(sdl_);
    renderer_->endFrame();
  }
  std::vector<Rgb> frame() {
    std::vector<Rgb> pixels;
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) pixels.push_back(at(x + 0.5f, y + 0.5f));
    }
    return pixels;
  }
  // The ramp image at a point, tinted with a colour, added to the scene.
  std::shared_ptr<TSSpriteNode> addRamp(TSPoint at, TSColor tint, float blendFactor = 1) {
    auto sprite = TSSpriteNode::spriteNodeWithImageNamed(*textures_, "Ramp");
    sprite->setPosition(at);
    sprite->setColor(tint);
    sprite->setColorBlendFactor(blendFactor);
    scene_->addChild(sprite);
    return sprite;
  }
  static std::shared_ptr<TSSpriteNode> square(TSColor color, float side, TSPoint at) {
    auto s = TSSpriteNode::spriteNodeWithColor(color, {side, side});
    s->setPosition(at);
    return s;
  }

  fs::path folder_;
  std::shared_ptr<TSAssetImageProvider> images_;
  std::shared_ptr<TSTextureCache> textures_;  // the sprites' sizes, as a game's context has them
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<TSSceneRenderer> renderer_;
  std::shared_ptr<TSScene> scene_;
};

void expectNear(Rgb actual, Rgb expected, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// Pixels of two frames that differ by more than rounding.
int differingPixels(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
  int differing = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (std::abs(a[i].r - b[i].r) > 3 || std::abs(a[i].g - b[i].g) > 3 ||
        std::abs(a[i].b - b[i].b) > 3) {
      ++differing;
    }
  }
  return differing;
}

TEST_F(RendererTest, BackgroundIsTheScenesColour) {
  scene_->setBackgroundColor({0.2f, 0.4f, 0.6f, 1});
  draw();
  expectNear(at(1, 1), {51, 102, 153});
  expectNear(at(39, 39), {51, 102, 153});
}

// Blending is part of each fill, whatever another drawer (the view toolkit) left behind.
TEST_F(RendererTest, ATranslucentFillBlendsAfterAnyEarlierDraw) {
  SDL_SetRenderDrawColor(sdl_, 255, 255, 255, 255);
  SDL_RenderClear(sdl_);
  SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_NONE);
  renderer_->fillRect(renderer_->sceneToPixels(kSide), {{0, 0}, {kSide, kSide}}, {0, 0, 0, 0.5f});
  SDL_RenderPresent(sdl_);
  expectNear(at(20, 20), {128, 128, 128});
}

// An opaque fill over the whole output may be drawn as a clear, but a clear ignores the clip
// and the viewport: what they keep out must stay as it was.
TEST_F(RendererTest, AWholeOpaqueFillLeavesWhatTheClipOrTheViewportKeepsOut) {
  struct Case {
    const char* what;
    void (*limit)(SDL_Renderer*);
    TSPoint inside;
    TSPoint outside;  // a scene point the fill must not reach (none: -1)
  };
  const Case cases[] = {
      {"nothing in the way", [](SDL_Renderer*) {}, {20, 20}, {-1, -1}},
      {"a clip",
       [](SDL_Renderer* r) {
         const SDL_Rect clip{0, 0, 20, 40};
         SDL_RenderSetClipRect(r, &clip);
       },
       {10, 20},
       {30, 20}},
      {"letterbox bars of a wider logical size",
       [](SDL_Renderer* r) { SDL_RenderSetLogicalSize(r, 40, 20); },
       {20, 20},
       {20, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SDL_RenderSetLogicalSize(sdl_, 0, 0);
    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 255, 255, 255, 255);
    SDL_RenderClear(sdl_);
    c.limit(sdl_);
    renderer_->fillRect(renderer_->sceneToPixels(kSide), {{-5, -5}, {kSide + 10, kSide + 10}},
                        {0.2f, 0.4f, 0.6f, 1});
    SDL_RenderPresent(sdl_);
    expectNear(at(c.inside.x, c.inside.y), {51, 102, 153});
    if (c.outside.x >= 0) expectNear(at(c.outside.x, c.outside.y), {255, 255, 255});
  }
  SDL_RenderSetLogicalSize(sdl_, 0, 0);
  SDL_RenderSetClipRect(sdl_, nullptr);
}

TEST_F(RendererTest, BlendFactorMixesTheTintIntoTheImage) {
  struct Case {
    float factor;
    Rgb expected;
  };
  for (const Case& c :
       {Case{1, {255, 0, 0}}, Case{0.5f, {255, 128, 128}}, Case{0, {255, 255, 255}}}) {
    scene_->removeAllChildren();
    scene_->setBackgroundColor(TSColor::black());
    auto sprite = TSSpriteNode::spriteNodeWithImageNamed(*textures_, "White");
    sprite->setSize({20, 20});
    sprite->setPosition({20, 20});
    sprite->setColor({1, 0, 0, 1});
    sprite->setColorBlendFactor(c.factor);
    scene_->addChild(sprite);
    draw();
    SCOPED_TRACE(c.factor);
    expectNear(at(20, 20), c.expected);
    expectNear(at(2, 2), {0, 0, 0});
  }
}

TEST_F(RendererTest, ASteadyTintLooksTheSameInEveryFrame) {
  // The first frame draws a tint modulated, later ones from a copy with the tint (and the
  // opacity) baked in.
  scene_->setBackgroundColor({0.1f, 0.3f, 0.2f, 1});
  struct Look {
    TSColor tint;
    float blendFactor, alpha;
    TSPoint at;
  };
  for (const Look& look :
       {Look{{1, 0.5f, 0.25f, 1}, 1, 1, {10, 20}}, Look{{0.2f, 0.9f, 0.6f, 1}, 0.6f, 1, {30, 20}},
        Look{{1, 0.5f, 0.25f, 1}, 1, 0.45f, {10, 32}}}) {
    addRamp(look.at, look.tint, look.blendFactor)->setAlpha(look.alpha);
  }
  auto label = TSLabelNode::labelNodeWithFontNamed("HelveticaNeue-Medium");
  label->setText("II");
  label->setFontSize(14);
  label->setFontColor({0.9f, 0.8f, 0.1f, 1});
  label->setPosition({20, 4});
  scene_->addChild(label);

  draw();
  const auto modulated = frame();
  for (int i = 0; i < 3; ++i) draw();
  EXPECT_GE(renderer_->images().texture("Ramp").tinted.size(), 3u);
  EXPECT_EQ(differingPixels(frame(), modulated), 0);
}

TEST_F(RendererTest, SpritesFadingTogetherLookAlike) {
  // Within one frame the first of two equal translucent sprites is drawn modulated, the
  // second from a copy with its opacity baked in.
  for (float x : {10.0f, 30.0f}) {
    addRamp({x, 20}, {0.3f, 0.6f, 0.9f, 1})->setAlpha(0.3f);
  }
  draw();
  EXPECT_EQ(renderer_->images().texture("Ramp").tinted.size(), 1u);
  for (int y = 16; y < 24; ++y) {
    for (int x = 6; x < 14; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      expectNear(at(x + 20.5f, y + 0.5f), at(x + 0.5f, y + 0.5f));
    }
  }
}

TEST_F(RendererTest, UnturnedSpritesLandWhereTheirTexturedQuadWould) {
  // Unturned sprites skip the general quad; mirrored or not, they must cover the same pixels
  // with the same samples as the textured quad through their four corners.
  SDL_Surface* ramp = IMG_Load((folder_ / "Ramp.png").c_str());
  SDL_Texture* reference = SDL_CreateTextureFromSurface(sdl_, ramp);
  SDL_FreeSurface(ramp);
  SDL_SetTextureBlendMode(reference, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(reference, SDL_ScaleModeLinear);
  struct Case {
    const char* what;
    float xScale, yScale;
  };
  for (const Case& c : {Case{"unturned", 2.5f, 2.5f}, Case{"mirrored across", -2.5f, 2.5f},
                        Case{"upside down", 2.5f, -2.5f}, Case{"both", -2.5f, -2.5f}}) {
    SCOPED_TRACE(c.what);
    scene_->removeAllChildren();
    auto sprite = addRamp({19.5f, 20.25f}, {0.8f, 0.4f, 1, 1});
    sprite->setXScale(c.xScale);
    sprite->setYScale(c.yScale);
    draw();
    const auto drawn = frame();

    // The image's corners in pixels (y down), its top-left first.
    const float cx = 19.5f;
    const float cy = kSide - 20.25f;
    const float hx = 4 * c.xScale;
    const float hy = 4 * c.yScale;
    const SDL_Color tint{204, 102, 255, 255};
    SDL_Vertex quad[4] = {{{cx - hx, cy - hy}, tint, {0, 0}},
                          {{cx + hx, cy - hy}, tint, {1, 0}},
                          {{cx + hx, cy + hy}, tint, {1, 1}},
                          {{cx - hx, cy + hy}, tint, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(sdl_, 255, 255, 255, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderGeometry(sdl_, reference, quad, 4, indices, 6);
    SDL_RenderPresent(sdl_);
    EXPECT_LT(drawn[20 * kSide + 20].g, 200);  // something is drawn
    EXPECT_EQ(differingPixels(drawn, frame()), 0);
  }
  SDL_DestroyTexture(reference);
}

TEST_F(RendererTest, AQuarterTurnedSpriteShowsEveryTexelOfItsImageTurned) {
  // After its first frame a quarter-turned sprite draws from a copy turned beforehand; each
  // screen pixel must show the texel that the turn puts there.
  const float quarter = std::numbers::pi_v<float> / 2;
  struct Case {
    const char* what;
    float rotation, xScale;
  };
  for (const Case& c :
       {Case{"a quarter left", quarter, 1}, Case{"a quarter right", -quarter, 1},
        Case{"three quarters", 3 * quarter, 1}, Case{"a quarter, mirrored", quarter, -1}}) {
    SCOPED_TRACE(c.what);
    scene_->removeAllChildren();
    auto sprite = addRamp({20, 20}, {0.8f, 0.4f, 1, 1});
    sprite->setZRotation(c.rotation);
    sprite->setXScale(c.xScale);
    for (int i = 0; i < 3; ++i) draw();
    for (int y = 16; y < 24; ++y) {
      for (int x = 16; x < 24; ++x) {
        // The pixel's centre in the sprite's own space, then the texel there (row 0 on top).
        const float dx = x + 0.5f - 20;
        const float dy = y + 0.5f - 20;
        const float lx = (std::cos(c.rotation) * dx + std::sin(c.rotation) * dy) / c.xScale;
        const float ly = -std::sin(c.rotation) * dx + std::cos(c.rotation) * dy;
        const int u = static_cast<int>(std::floor(lx + 4));
        const int v = static_cast<int>(std::floor(4 - ly));
        const int alpha = v == 7 ? 128 : 255;
        auto over = [&](int texel, int tint) {
          return (texel * tint / 255 * alpha + 255 * (255 - alpha)) / 255;
        };
        SCOPED_TRACE(testing::Message() << x << "," << y);
        expectNear(at(x + 0.5f, y + 0.5f),
                   {over(32 * u + 16, 204), over(32 * v + 16, 102), over(200, 255)});
      }
    }
  }
  EXPECT_GT(renderer_->images().texture("Ramp").tinted.size(), 1u);
}

TEST_F(RendererTest, DrawOrderIsZThenOrderOfAddition) {
  auto first = square({1, 0, 0, 1}, 20, {20, 20});
  auto second = square({0, 0, 1, 1}, 20, {20, 20});
  scene_->addChild(first);
  scene_->addChild(second);
  draw();
  expectNear(at(20, 20), {0, 0, 255});  // equal z: the later child on top
  first->setZPosition(1);
  draw();
  expectNear(at(20, 20), {255, 0, 0});
  // A child is drawn over its parent.
  auto child = square({0, 1, 0, 1}, 4, {0, 0});
  first->addChild(child);
  draw();
  expectNear(at(20, 20), {0, 255, 0});
}

TEST_F(RendererTest, ZAddsUpDownTheTree) {
  // A parent at z 1 whose child sits beside it, on a sibling of the parent.
  auto parent = square({1, 0, 0, 1}, 10, {10, 20});
  parent->setZPosition(1);
  auto child = square({0, 1, 0, 1}, 10, {20, 0});  // at (30, 20) in the scene
  parent->addChild(child);
  auto sibling = square({0, 0, 1, 1}, 10, {30, 20});
  sibling->setZPosition(0.5f);
  scene_->addChild(parent);
  scene_->addChild(sibling);
  struct Case {
    float childZ, siblingZ;
    Rgb seen;
  } cases[] = {
      {0, 0.5f, {0, 255, 0}},       // global 1 over 0.5
      {-0.75f, 0.5f, {0, 0, 255}},  // global 0.25 under 0.5
      {-0.5f, 0.5f, {0, 0, 255}},   // equal: tree order, the later sibling on top
      {-0.5f, 0.25f, {0, 255, 0}},  // global 0.5 over 0.25
  };
  for (const auto& c : cases) {
    child->setZPosition(c.childZ);
    sibling->setZPosition(c.siblingZ);
    draw();
    SCOPED_TRACE(c.childZ);
    expectNear(at(30, 20), c.seen);
  }
}

TEST_F(RendererTest, AlphaMultipliesDownTheTreeAndHiddenSubtreesAreSkipped) {
  auto parent = square({0, 0, 0, 1}, 10, {10, 10});
  parent->setAlpha(0.5f);
  auto child = square({0, 0, 0, 1}, 10, {20, 0});  // at (30, 10) in the scene
  child->setAlpha(0.5f);
  parent->addChild(child);
  scene_->addChild(parent);
  draw();
  expectNear(at(10, 10), {128, 128, 128});
  expectNear(at(30, 10), {191, 191, 191});

  auto hidden = square({0, 0, 0, 1}, 10, {30, 30});
  hidden->setHidden(true);
  hidden->addChild(square({0, 0, 0, 1}, 10, {-20, 0}));
  scene_->addChild(hidden);
  draw();
  expectNear(at(30, 30), {255, 255, 255});
  expectNear(at(10, 30), {255, 255, 255});
}

TEST_F(RendererTest, TransformsAccumulateSoASubtreeMovesTurnsAndShrinksAsAWhole) {
  auto parent = square({1, 0, 0, 1}, 6, {20, 20});
  auto child = square({0, 0, 1, 1}, 6, {12, 0});
  parent->addChild(child);
  scene_->addChild(parent);

  parent->setZRotation(std::numbers::pi_v<float> / 2);  // counter-clockwise: the child goes up
  draw();
  expectNear(at(20, 32), {0, 0, 255});
  expectNear(at(32, 20), {255, 255, 255});

  parent->setZRotation(0);
  parent->setScale(2);
  draw();
  expectNear(at(25, 20), {255, 0, 0});      // the parent is 12 wide now
  expectNear(at(32, 20), {255, 255, 255});  // and the child went twice as far, off the scene

  parent->setScale(0.001f);
  draw();
  for (float x : {14.0f, 20.0f, 26.0f, 32.0f}) expectNear(at(x, 20), {255, 255, 255});
}

TEST_F(RendererTest, AnchorPointPlacesTheSpriteAroundItsPosition) {
  auto corner = square({0, 0, 0, 1}, 10, {0, 0});
  corner->setAnchorPoint({0, 0});
  scene_->addChild(corner);
  auto topRight = square({1, 0, 0, 1}, 10, {40, 40});
  topRight->setAnchorPoint({1, 1});
  scene_->addChild(topRight);
  draw();
  expectNear(at(1, 1), {0, 0, 0});
  expectNear(at(9, 9), {0, 0, 0});
  expectNear(at(11, 11), {255, 255, 255});
  expectNear(at(35, 35), {255, 0, 0});
  expectNear(at(29, 29), {255, 255, 255});
}

TEST_F(RendererTest, LabelDrawsItsTextInItsColourAroundItsPosition) {
  auto label = TSLabelNode::labelNodeWithFontNamed("HelveticaNeue-Medium");
  label->setText("II");
  label->setFontSize(24);
  label->setFontColor({0, 0, 1, 1});
  label->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeCenter);
  label->setPosition({20, 20});
  scene_->addChild(label);
  draw();
  int inked = 0;
  int blue = 0;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const Rgb c = at(x + 0.5f, y + 0.5f);
      if (c.r < 200) {
        ++inked;
        EXPECT_GT(c.b, 200) << x << "," << y;  // ink is blue, blended over white
        EXPECT_LT(std::abs(y - 20), 13) << "ink far from the centre line";
        if (c.r < 60) ++blue;
      }
    }
  }
  EXPECT_GT(inked, 20);
  EXPECT_GT(blue, 5);

  label->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeBottom);  // text above y = 20
  draw();
  for (int x = 0; x < 40; ++x) EXPECT_GT(at(x + 0.5f, 18).r, 200);
}

TEST_F(RendererTest, MultilineLabelDrawsEachLineAtItsOwnBaseline) {
  auto block = TSMultilineLabelNode::labelNodeWithFontNamed("HelveticaNeue-Medium");
  block->setText("I\n\nI");  // ink, an empty line, ink
  block->setFontSize(10);
  block->setFontColor(TSColor::black());
  block->setVerticalAlignmentMode(TSLabelVerticalAlignmentModeTop);
  block->setPosition({20, 38});
  scene_->addChild(block);
  draw();
  const auto baselines = block->lineBaselines();
  ASSERT_EQ(baselines.size(), 3u);
  auto inkedRow = [&](float y) {
    for (int x = 14; x < 26; ++x) {
      if (at(x + 0.5f, y).r < 160) return true;
    }
    return false;
  };
  // Just above each outer baseline there is ink; above the empty line's there is none.
  EXPECT_TRUE(inkedRow(38 + baselines[0] + 3));
  EXPECT_FALSE(inkedRow(38 + baselines[1] + 3));
  EXPECT_TRUE(inkedRow(38 + baselines[2] + 3));
}

TEST_F(RendererTest, AMissingFontOrImageDrawsNothingAndDoesNotStop) {
  auto label = TSLabelNode::labelNodeWithFontNamed("No Such Face Anywhere");
  label->setText("x");
  scene_->addChild(label);
  auto sprite = TSSpriteNode::spriteNodeWithImageNamed(*textures_, "NotAnImage");
  sprite->setSize({10, 10});
  scene_->addChild(sprite);
  draw();
  expectNear(at(5, 35), {255, 255, 255});
}

}  // namespace
