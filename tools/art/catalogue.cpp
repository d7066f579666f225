// Every image of the texture folder "GameAssets": how each is drawn, at the size the game's
// image table gives it.
#include "catalogue.h"

#include <map>
#include <string>

#include "board_art.h"
#include "button_art.h"
#include "color_marks.h"
#include "orb_art.h"
#include "presentation/image_sizes.h"

namespace {

struct Rgb {
  double r, g, b;
};

// Channels run from 0 to 1; the .0 matters, since 63 / 255 in integers would be 0.
constexpr Rgb kGreen{63 / 255.0, 184 / 255.0, 120 / 255.0};
constexpr Rgb kOrange{240 / 255.0, 160 / 255.0, 0};
constexpr Rgb kPink{225 / 255.0, 63 / 255.0, 180 / 255.0};
constexpr Rgb kSky{20 / 255.0, 170 / 255.0, 225 / 255.0};
constexpr Rgb kNavy{30 / 255.0, 70 / 255.0, 150 / 255.0};
constexpr Rgb kSlate{95 / 255.0, 100 / 255.0, 115 / 255.0};

using Draw = std::function<void(cairo_t*, double, double)>;

// The Default and Highlight pair of one button.
void addButton(std::map<std::string, Draw>& out, const std::string& name, TSButtonIcon icon,
               Rgb accent, bool filled) {
  for (bool pressed : {false, true}) {
    TSButtonStyle style{icon, accent.r, accent.g, accent.b, filled, pressed};
    out[name + (pressed ? "Highlight" : "Default")] = [style](cairo_t* cr, double w, double h) {
      TSDrawButton(cr, w, h, style);
    };
  }
}

std::map<std::string, Draw> drawings() {
  std::map<std::string, Draw> all;
  all["Orb"] = TSDrawOrb;
  for (int digit = 0; digit <= 9; ++digit) {
    all["LockCounter-" + std::to_string(digit)] = [digit](cairo_t* cr, double w, double h) {
      TSDrawLockCounter(cr, w, h, digit);
    };
  }
  all["SecondOrb"] = TSDrawSecondOrb;
  for (int color = 0; color < kTSColorMarkCount; ++color) {
    all["ColorMark-" + std::to_string(color)] = [color](cairo_t* cr, double w, double h) {
      TSDrawColorMark(cr, w, h, color);
    };
  }
  all["ChameleonOrb"] = TSDrawChameleonOrb;
  all["PlusBomb"] = TSDrawPlusBomb;
  all["MinusBomb"] = TSDrawMinusBomb;
  all["RectBomb"] = TSDrawRectBomb;
  all["RemoveColorBomb"] = TSDrawRemoveColorBomb;
  all["TopGradient"] = TSDrawTopGradient;
  addButton(all, "Play", TSButtonIconPlay, kGreen, true);
  addButton(all, "BackToGame", TSButtonIconPlay, kGreen, true);
  addButton(all, "PlayAgain", TSButtonIconReplay, kGreen, true);
  addButton(all, "BackToMenu", TSButtonIconHome, kSlate, false);
  addButton(all, "GameCenter", TSButtonIconPodium, kOrange, false);
  addButton(all, "Challenge", TSButtonIconTrophy, kPink, false);
  addButton(all, "Twitter", TSButtonIconLetterT, kSky, false);
  addButton(all, "Facebook", TSButtonIconLetterF, kNavy, false);
  addButton(all, "Settings", TSButtonIconGear, kSlate, false);
  addButton(all, "Info", TSButtonIconInfo, kSlate, false);
  addButton(all, "SoundButton", TSButtonIconSoundOn, kSlate, false);
  addButton(all, "SoundButtonOff", TSButtonIconSoundOff, kSlate, false);
  all["FocusRing"] = TSDrawFocusRing;
  // The two seeing aids: white while off, filled with the accent while on.
  addButton(all, "ColorMarksButton", TSButtonIconColorMarks, kSlate, false);
  addButton(all, "ColorMarksButtonOn", TSButtonIconColorMarks, kSlate, true);
  addButton(all, "CalmFlashesButton", TSButtonIconCalmFlashes, kSlate, false);
  addButton(all, "CalmFlashesButtonOn", TSButtonIconCalmFlashes, kSlate, true);
  return all;
}

}  // namespace

// The sizes are the game's own table; an image the table names but nobody draws is left out,
// and the generator's test catches it.
std::vector<TSArtImage> TSArtCatalogue() {
  const auto draw = drawings();
  std::vector<TSArtImage> all;
  for (const auto& size : TSGameImageSizes()) {
    auto found = draw.find(size.name);
    if (found == draw.end()) continue;
    all.push_back({size.name, size.phoneWidth, size.phoneHeight, size.tabletWidth,
                   size.tabletHeight, found->second});
  }
  return all;
}
