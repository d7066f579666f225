// The titles and descriptions of the game's 22 achievements, as the service lists them.
#pragma once

#include <string>
#include <vector>

/// One achievement of the catalogue.
struct TSCatalogueEntry {
  std::string identifier;
  std::string title;
  std::string description;
};

/// All achievements, in the game's order.
const std::vector<TSCatalogueEntry>& TSAchievementCatalogue();
/// Whether the identifier is one of the catalogue's.
bool TSIsKnownAchievement(const std::string& identifier);
