// Round buttons of the menu and game screens: a face (filled for the main actions, white for
// the others) with an icon, in a normal and a pressed look.
#pragma once

#include <cairo.h>

/// What a button shows.
enum TSButtonIcon : int {
  TSButtonIconPlay,
  TSButtonIconReplay,
  TSButtonIconPodium,
  TSButtonIconTrophy,
  TSButtonIconHome,
  TSButtonIconLetterT,
  TSButtonIconLetterF,
  TSButtonIconGear,
  TSButtonIconInfo,
  TSButtonIconSoundOn,
  TSButtonIconSoundOff,
  TSButtonIconColorMarks,
  TSButtonIconCalmFlashes,
};

/// The look of one button image.
struct TSButtonStyle {
  TSButtonIcon icon = TSButtonIconPlay;
  double red = 0.25, green = 0.72, blue = 0.47;  ///< accent colour
  bool filled = false;   ///< a main action: the face is the accent colour, the icon white
  bool pressed = false;  ///< the highlighted (touched) state
};

/// Draws the button into a w × h point canvas.
void TSDrawButton(cairo_t* cr, double w, double h, const TSButtonStyle& style);

/// The ring drawn around the button that has the keyboard's focus.
void TSDrawFocusRing(cairo_t* cr, double w, double h);
