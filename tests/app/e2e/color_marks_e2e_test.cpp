// The colour marks in the real game binary: a restored board holding every colour and every orb
// kind, drawn with marks on, then looked at through simulated protanopia, deuteranopia and
// tritanopia. Every pair of colours that such a player can hardly tell apart must still differ
// by its mark. The four pictures are written beside the run for people to look at.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "model/orb_token.h"
#include "model/orb_types.h"
#include "tests/app/e2e/game_run.h"

namespace {

constexpr int kScale = 2;
constexpr float kPhoneHeight = 568;
constexpr float kSlot = 53;
constexpr float kFirstCentre = 27.5f;

using Matrix = std::array<std::array<double, 3>, 3>;

// Full-severity simulations in linear RGB (Machado, Oliveira and Fernandes 2009).
struct Vision {
  const char* name;
  Matrix matrix;
};
const Vision kVisions[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// Below this CIELAB distance two orb colours are taken as hard to tell apart.
constexpr double kHardToTell = 20;

double toLinear(double c) {
  c /= 255;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double toSrgb(double c) {
  c = std::clamp(c, 0.0, 1.0);
  return 255 * (c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055);
}

struct Rgb {
  double r = 0, g = 0, b = 0;
};

Rgb simulate(const Rgb& c, const Matrix& m) {
  const double l[3] = {toLinear(c.r), toLinear(c.g), toLinear(c.b)};
  double out[3];
  for (int i = 0; i < 3; ++i) out[i] = toSrgb(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
  return {out[0], out[1], out[2]};
}

std::array<double, 3> lab(const Rgb& c) {
  const double r = toLinear(c.r), g = toLinear(c.g), b = toLinear(c.b);
  const double xyz[3] = {(0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047,
                         0.2126 * r + 0.7152 * g + 0.0722 * b,
                         (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883};
  double f[3];
  for (int i = 0; i < 3; ++i)
    f[i] = xyz[i] > 0.008856 ? std::cbrt(xyz[i]) : 7.787 * xyz[i] + 16.0 / 116;
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

double distance(const Rgb& a, const Rgb& b) {
  const auto p = lab(a), q = lab(b);
  return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// A screenshot as ARGB pixels.
class Picture {
 public:
  explicit Picture(const std::filesystem::path& file) {
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() { SDL_FreeSurface(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return surface_ != nullptr; }
  Rgb at(int x, int y) const {
    const Uint32 p = pixel(x, y);
    return {static_cast<double>((p >> 16) & 0xff), static_cast<double>((p >> 8) & 0xff),
            static_cast<double>(p & 0xff)};
  }
  // Every pixel through the matrix, written as a new PNG.
  bool writeSimulated(const Matrix& m, const std::filesystem::path& file) const {
    SDL_Surface* out = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_ARGB8888, 0);
    for (int y = 0; y < out->h; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + y * out->pitch);
      for (int x = 0; x < out->w; ++x) {
        const Rgb c = simulate(at(x, y), m);
        row[x] = 0xff000000u | (static_cast<Uint32>(std::lround(c.r)) << 16) |
                 (static_cast<Uint32>(std::lround(c.g)) << 8) |
                 static_cast<Uint32>(std::lround(c.b));
      }
    }
    const bool ok = IMG_SavePNG(out, file.c_str()) == 0;
    SDL_FreeSurface(out);
    return ok;
  }

 private:
  Uint32 pixel(int x, int y) const {
    x = std::clamp(x, 0, surface_->w - 1);
    y = std::clamp(y, 0, surface_->h - 1);
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                           y * surface_->pitch)[x];
  }
  SDL_Surface* surface_ = nullptr;
};

// Pixel centre of a slot on the phone board, in the picture (y down).
std::pair<int, int> slotCentre(int column, int row) {
  const float x = kFirstCentre + kSlot * static_cast<float>(column);
  const float y = kPhoneHeight - (kFirstCentre + kSlot * static_cast<float>(row));
  return {static_cast<int>(x * kScale), static_cast<int>(y * kScale)};
}

bool isMarkWhite(const Rgb& c) {
  return c.r > 235 && c.g > 235 && c.b > 235;
}

// What one orb shows: its body's mean colour and which pixels of its middle are mark.
struct OrbLook {
  Rgb body;
  std::vector<bool> mark;
  int markPixels = 0;
};

OrbLook lookAt(const Picture& picture, int column, int row, double reach) {
  const auto [cx, cy] = slotCentre(column, row);
  const int box = static_cast<int>(reach * kSlot * kScale);
  OrbLook look;
  Rgb sum;
  int bodyPixels = 0;
  for (int dy = -box; dy <= box; ++dy) {
    for (int dx = -box; dx <= box; ++dx) {
      const Rgb c = picture.at(cx + dx, cy + dy);
      const bool white = isMarkWhite(c);
      look.mark.push_back(white);
      look.markPixels += white;
      // The body: coloured pixels (the mark's outline and shadow are grey).
      const double hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      if (!white && (hi - lo > 40 || hi < 90)) {
        sum.r += c.r;
        sum.g += c.g;
        sum.b += c.b;
        ++bodyPixels;
      }
    }
  }
  if (bodyPixels > 0) look.body = {sum.r / bodyPixels, sum.g / bodyPixels, sum.b / bodyPixels};
  return look;
}

// Share of the two marks' pixels that only one of them covers.
double markDifference(const OrbLook& a, const OrbLook& b) {
  int either = 0, onlyOne = 0;
  for (size_t i = 0; i < a.mark.size(); ++i) {
    either += a.mark[i] || b.mark[i];
    onlyOne += a.mark[i] != b.mark[i];
  }
  return either == 0 ? 0 : static_cast<double>(onlyOne) / either;
}

std::string token(int32_t type, int32_t color, int column, int row, int32_t second = -1,
                  uint32_t counter = 0) {
  return TSFormatOrbToken(type, counter, color, second,
                          {static_cast<uint32_t>(column), static_cast<uint32_t>(row)});
}

// Rows 0 and 1 (columns 0 to 2) hold the nine colours as plain orbs; the rest are the kinds.
std::string everyColourAndKind() {
  std::vector<std::string> orbs;
  for (int color = 0; color < 9; ++color)
    orbs.push_back(token(TSOrbTypeNormal, color, color % 6, color / 6));
  orbs.push_back(token(TSOrbTypeDualColor, TSOrbColorYellow, 3, 1, TSOrbColorNavyBlue));
  orbs.push_back(token(TSOrbTypeCounter, TSOrbColorBronze, 4, 1, -1, 3));
  orbs.push_back(token(TSOrbTypeChameleon, TSOrbColorOrange, 5, 1));
  orbs.push_back(token(TSOrbTypePlusBomb, TSOrbColorRed, 0, 2));
  orbs.push_back(token(TSOrbTypeVerticalBomb, TSOrbColorLightBlue, 1, 2));
  orbs.push_back(token(TSOrbTypeHorizontalBomb, TSOrbColorPink, 2, 2));
  orbs.push_back(token(TSOrbTypeRectBomb, TSOrbColorGreen, 3, 2));
  orbs.push_back(token(TSOrbTypeRemoveColorBomb, TSOrbColorYellow, 4, 2));
  orbs.push_back(token(TSOrbTypeMulticolor, TSOrbColorNavyBlue, 5, 2));
  std::string board;
  for (const auto& orb : orbs) board += (board.empty() ? "" : ";") + orb;
  return board;
}

std::string tap(double time, float x, float windowY) {
  return TSTapLine(time, {x, windowY}, kPhoneHeight);
}

}  // namespace

TEST(ColorMarksEndToEnd, ConfusableColoursDifferByTheirMarks) {
  TSGameRun run;
  run.folder = TSFreshTestFolder("color_marks");
  run.scale = kScale;
  run.frames = 6 * 60;
  // "Not now" on the sign-in sheet once the menu has appeared, then play: the saved board
  // comes back.
  run.script = tap(3.2, 53, 334) + tap(3.8, 160, 568 * 0.54f);
  // A player who has seen every card, with colour marks on and a game to continue.
  ASSERT_TRUE(TSStoreGameToContinue(run, {1200, 9, 40, 3, everyColourAndKind()}, true));
  ASSERT_TRUE(run.run());
  const Picture normal(run.screenshot());
  ASSERT_TRUE(normal.loaded());

  // The plain orbs' marks fill the middle; each is a different shape.
  std::vector<OrbLook> plain;
  for (int color = 0; color < 9; ++color)
    plain.push_back(lookAt(normal, color % 6, color / 6, 0.3));
  for (int a = 0; a < 9; ++a) {
    EXPECT_GT(plain[a].markPixels, 60) << "colour " << a << " shows no mark";
    for (int b = a + 1; b < 9; ++b)
      EXPECT_GT(markDifference(plain[a], plain[b]), 0.3) << "colours " << a << " and " << b;
  }

  int confusable = 0;
  for (const auto& vision : kVisions) {
    ASSERT_TRUE(
        normal.writeSimulated(vision.matrix, run.folder / (std::string(vision.name) + ".png")));
    for (int a = 0; a < 9; ++a) {
      for (int b = a + 1; b < 9; ++b) {
        const double seen = distance(simulate(plain[a].body, vision.matrix),
                                     simulate(plain[b].body, vision.matrix));
        if (seen >= kHardToTell) continue;
        ++confusable;
        std::printf("%s: colours %d and %d are %.1f apart; marks differ by %.2f\n", vision.name, a,
                    b, seen, markDifference(plain[a], plain[b]));
        EXPECT_GT(markDifference(plain[a], plain[b]), 0.3) << vision.name << " " << a << " " << b;
      }
    }
  }
  // The simulations do bring colours together (else this test would prove nothing).
  EXPECT_GT(confusable, 0);

  // A dual-colour orb shows its second colour's mark on the core and its own in the corner;
  // a bomb keeps its marker in the middle with the colour's mark beside it.
  const auto [dx, dy] = slotCentre(3, 1);
  int core = 0, corner = 0;
  const int r = static_cast<int>(0.1 * kSlot * kScale);
  const int off = static_cast<int>(0.28 * kSlot * kScale);
  for (int y = -r; y <= r; ++y) {
    for (int x = -r; x <= r; ++x) {
      core += isMarkWhite(normal.at(dx + x, dy + y));
      corner += isMarkWhite(normal.at(dx + off + x, dy + off + y));
    }
  }
  EXPECT_GT(core, 10);
  EXPECT_GT(corner, 10);
}
