// A contact sheet of the art as the game shows it, drawn at 2 pixels per point on white.
#include "preview.h"

#include <map>

#include "canvas.h"

namespace {

struct Tint {
  double r, g, b;
};

// The nine display colours of the orbs.
const Tint kColors[] = {{63, 184, 120}, {255, 250, 79}, {176, 88, 15},  {255, 184, 0}, {235, 61, 0},
                        {5, 209, 251},  {0, 64, 141},   {249, 63, 203}, {40, 43, 53}};

// Draws an image at (x, y), multiplied by the tint as a sprite with blend factor 1 would be.
void stamp(cairo_t* cr, const TSArtImage& image, double x, double y, const Tint* tint) {
  TSCanvas art(image.phoneWidth, image.phoneHeight, 2);
  image.draw(art.context(), image.phoneWidth, image.phoneHeight);
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_scale(cr, 0.5, 0.5);
  cairo_push_group(cr);
  cairo_set_source_surface(cr, art.surface(), 0, 0);
  cairo_paint(cr);
  if (tint) {
    cairo_set_operator(cr, CAIRO_OPERATOR_MULTIPLY);
    cairo_set_source_rgb(cr, tint->r / 255, tint->g / 255, tint->b / 255);
    cairo_mask_surface(cr, art.surface(), 0, 0);
  }
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace

bool TSWritePreview(const std::vector<TSArtImage>& catalogue, const std::string& path) {
  std::map<std::string, const TSArtImage*> byName;
  for (const auto& image : catalogue) byName[image.name] = &image;
  const double slot = 53;
  TSCanvas sheet(slot * 10, slot * 2 + 4 * 112 + 8, 2);  // two rows of orbs, four of buttons
  cairo_t* cr = sheet.context();
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const TSArtImage& orb = *byName["Orb"];
  const char* markers[] = {"LockCounter-3",   "SecondOrb",     "ChameleonOrb",
                           "PlusBomb",        "MinusBomb",     "RectBomb",
                           "RemoveColorBomb", "LockCounter-5", "SecondOrb"};
  for (int i = 0; i < 9; ++i) {
    stamp(cr, orb, 4 + i * slot, 4, &kColors[i]);
    stamp(cr, orb, 4 + i * slot, 4 + slot, &kColors[i]);
    const Tint* markerTint =
        (std::string(markers[i]) == "SecondOrb") ? &kColors[(i + 3) % 9] : nullptr;
    stamp(cr, *byName[markers[i]], 4 + i * slot, 4 + slot, markerTint);
  }
  double x = 4;
  double y = 4 + 2 * slot;
  for (const auto& image : catalogue) {
    if (image.phoneWidth < 40 || image.name == "Orb" || image.name.find("Lock") == 0 ||
        image.phoneHeight == 52 || image.name == "TopGradient") {
      continue;
    }
    if (x + image.phoneWidth > slot * 10) {
      x = 4;
      y += 112;
    }
    stamp(cr, image, x, y, nullptr);
    x += image.phoneWidth + 4;
  }
  return sheet.writePng(path);
}
