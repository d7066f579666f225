// Every image of the texture folder "GameAssets".
#include "catalogue.h"

#include <string>

#include "board_art.h"
#include "button_art.h"
#include "color_marks.h"
#include "orb_art.h"

namespace {

// The orb fills its 53-point slot (110 on tablets) less a hairline, so neighbours just touch.
constexpr double kOrbPhone = 52;
constexpr double kOrbTablet = 108;

// One draw function serves both sizes: it receives the canvas width and height in points, 52 or
// 108, and works out its measures from them. Markers made here get the orb's canvas size, so they
// line up when laid over it.
TSArtImage orbSized(std::string name, std::function<void(cairo_t*, double, double)> draw) {
  return {std::move(name), kOrbPhone, kOrbPhone, kOrbTablet, kOrbTablet, std::move(draw)};
}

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

// The Default and Highlight pair of one button.
void addButton(std::vector<TSArtImage>& out, const std::string& name, TSButtonIcon icon, Rgb accent,
               bool filled, double phoneSize) {
  for (bool pressed : {false, true}) {
    // The lambda below copies this style, because the local is gone by the time the image is
    // drawn.
    TSButtonStyle style{icon, accent.r, accent.g, accent.b, filled, pressed};
    // Tablet buttons are twice the phone size: Play is 110 points and 220, so its tablet image at
    // scale 2 is 440 pixels wide.
    out.push_back({name + (pressed ? "Highlight" : "Default"), phoneSize, phoneSize, phoneSize * 2,
                   phoneSize * 2,
                   [style](cairo_t* cr, double w, double h) { TSDrawButton(cr, w, h, style); }});
  }
}

}  // namespace

// Nothing is drawn here; each entry only carries a function to run later. Names become file names,
// so a repeated name would overwrite the earlier image.
std::vector<TSArtImage> TSArtCatalogue() {
  std::vector<TSArtImage> all;
  all.push_back(orbSized("Orb", TSDrawOrb));
  for (int digit = 0; digit <= 9; ++digit) {
    all.push_back(
        orbSized("LockCounter-" + std::to_string(digit),
                 [digit](cairo_t* cr, double w, double h) { TSDrawLockCounter(cr, w, h, digit); }));
  }
  all.push_back(orbSized("SecondOrb", TSDrawSecondOrb));
  // Gives ColorMark-0 to ColorMark-8. Raising the count needs a matching case in TSColorMarkPath,
  // otherwise the new mark has no outline to paint.
  for (int color = 0; color < kTSColorMarkCount; ++color) {
    all.push_back(
        orbSized("ColorMark-" + std::to_string(color),
                 [color](cairo_t* cr, double w, double h) { TSDrawColorMark(cr, w, h, color); }));
  }
  all.push_back(orbSized("ChameleonOrb", TSDrawChameleonOrb));
  all.push_back(orbSized("PlusBomb", TSDrawPlusBomb));
  all.push_back(orbSized("MinusBomb", TSDrawMinusBomb));
  all.push_back(orbSized("RectBomb", TSDrawRectBomb));
  all.push_back(orbSized("RemoveColorBomb", TSDrawRemoveColorBomb));
  // Unlike the buttons, this image has its tablet size listed on its own: 768 by 330 is not double
  // 320 by 160.
  all.push_back({"TopGradient", 320, 160, 768, 330, TSDrawTopGradient});

  addButton(all, "Play", TSButtonIconPlay, kGreen, true, 110);
  addButton(all, "BackToGame", TSButtonIconPlay, kGreen, true, 90);
  addButton(all, "PlayAgain", TSButtonIconReplay, kGreen, true, 90);
  addButton(all, "BackToMenu", TSButtonIconHome, kSlate, false, 60);
  addButton(all, "GameCenter", TSButtonIconPodium, kOrange, false, 60);
  addButton(all, "Challenge", TSButtonIconTrophy, kPink, false, 60);
  addButton(all, "Twitter", TSButtonIconLetterT, kSky, false, 60);
  addButton(all, "Facebook", TSButtonIconLetterF, kNavy, false, 60);
  addButton(all, "Settings", TSButtonIconGear, kSlate, false, 50);
  addButton(all, "Info", TSButtonIconInfo, kSlate, false, 44);
  addButton(all, "SoundButton", TSButtonIconSoundOn, kSlate, false, 44);
  addButton(all, "SoundButtonOff", TSButtonIconSoundOff, kSlate, false, 44);
  all.push_back({"FocusRing", 64, 64, 128, 128, TSDrawFocusRing});
  // The two seeing aids: white while off, filled with the accent while on.
  addButton(all, "ColorMarksButton", TSButtonIconColorMarks, kSlate, false, 44);
  // Differs from the pair above only in the filled flag; the button state is still appended after
  // "On".
  addButton(all, "ColorMarksButtonOn", TSButtonIconColorMarks, kSlate, true, 44);
  addButton(all, "CalmFlashesButton", TSButtonIconCalmFlashes, kSlate, false, 44);
  addButton(all, "CalmFlashesButtonOn", TSButtonIconCalmFlashes, kSlate, true, 44);
  return all;
}
