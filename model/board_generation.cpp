// The first board of a new game: a few random orbs per column, recoloured until no match is
// left, then lifted above the scene so that they drop in.
#include "model/board.h"
#include "model/generation.h"
#include "model/helpers.h"

void TSGameBoard::generateNewForLevel(const LevelSpec& level) {
  const int32_t tallest = TSRandomInRange(randomSource(), 3, 5);
  for (uint32_t x = 0; static_cast<float>(x) < columnsNumber(device()); ++x) {
    const int32_t count = TSRandomInRange(randomSource(), 1, tallest);
    for (uint32_t y = 0; static_cast<int32_t>(y) < count; ++y) {
      TSOrbColor color = randomOrbColor(randomSource(), level.orbColors);
      spawnOrb(
          TSOrbNode::orbWithType(sharedContext(), TSOrbTypeNormal, color, TSOrbColorNone, {x, y}),
          {x, y});
    }
  }

  for (std::vector<TSMatch> matches = currentMatches(); !matches.empty();
       matches = currentMatches()) {
    for (const TSMatch& match : matches) {
      for (const TSOrbRef& orb : match) {
        orb->setOrbColor(randomOrbColor(randomSource(), level.orbColors));
        if (orb->type() == TSOrbTypeDualColor) {
          orb->setSecondOrbColor(randomOrbColor(randomSource(), level.orbColors));
        }
      }
    }
  }

  const double lift = 1.3 * static_cast<double>(sceneSize().height);
  for (uint32_t x = 0; static_cast<float>(x) < columnsNumber(device()); ++x) {
    const float jitter = TSRandomFloatInRange(randomSource(), -15.0f, 50.0f);
    for (const TSOrbRef& orb : getColumnNum(x)) {
      TSPoint p = orb->position();
      orb->setPosition({p.x, static_cast<float>(static_cast<double>(jitter) + p.y + lift)});
    }
  }
}
