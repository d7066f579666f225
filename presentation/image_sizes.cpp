// The image size table. Orb-sized images fill a 53-point slot (110 on tablets) less a hairline,
// so neighbours just touch; a button's tablet edge is twice its phone edge.
#include "presentation/image_sizes.h"

namespace {

constexpr double kOrbPhone = 52;
constexpr double kOrbTablet = 108;
// One mark per orb colour, the rare one included.
constexpr int kColorMarks = 9;

void addOrbSized(std::vector<TSImageSizeEntry>& out, const std::string& name) {
  out.push_back({name, kOrbPhone, kOrbPhone, kOrbTablet, kOrbTablet});
}

// The Default and Highlight pair of one button.
void addButton(std::vector<TSImageSizeEntry>& out, const std::string& name, double phoneEdge) {
  for (const char* state : {"Default", "Highlight"})
    out.push_back({name + state, phoneEdge, phoneEdge, phoneEdge * 2, phoneEdge * 2});
}

std::vector<TSImageSizeEntry> makeTable() {
  std::vector<TSImageSizeEntry> all;
  addOrbSized(all, "Orb");
  for (int digit = 0; digit <= 9; ++digit) addOrbSized(all, "LockCounter-" + std::to_string(digit));
  addOrbSized(all, "SecondOrb");
  for (int color = 0; color < kColorMarks; ++color)
    addOrbSized(all, "ColorMark-" + std::to_string(color));
  for (const char* name : {"ChameleonOrb", "PlusBomb", "MinusBomb", "RectBomb", "RemoveColorBomb"})
    addOrbSized(all, name);
  all.push_back({"TopGradient", 320, 160, 768, 330});
  addButton(all, "Play", 110);
  for (const char* name : {"BackToGame", "PlayAgain"}) addButton(all, name, 90);
  for (const char* name : {"BackToMenu", "GameCenter", "Challenge", "Twitter", "Facebook"})
    addButton(all, name, 60);
  addButton(all, "Settings", 50);
  for (const char* name : {"Info", "SoundButton", "SoundButtonOff"}) addButton(all, name, 44);
  all.push_back({"FocusRing", 64, 64, 128, 128});
  for (const char* name :
       {"ColorMarksButton", "ColorMarksButtonOn", "CalmFlashesButton", "CalmFlashesButtonOn"})
    addButton(all, name, 44);
  return all;
}

}  // namespace

const std::vector<TSImageSizeEntry>& TSGameImageSizes() {
  static const std::vector<TSImageSizeEntry> table = makeTable();
  return table;
}

std::optional<TSImageSizeEntry> TSGameImageSize(const std::string& name) {
  for (const auto& entry : TSGameImageSizes())
    if (entry.name == name) return entry;
  return std::nullopt;
}
