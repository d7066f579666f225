// The online service's catalogue of the game's 22 achievements: identifier, title and
// description, in the game's order. Plain data on the standard library alone, so that any
// service (the local one, a server) serves the same texts.
#pragma once

#include <span>

/// One achievement as the service describes it.
struct TSAchievementCatalogueEntry {
  const char* identifier;
  const char* title;
  const char* description;
};

/// Every achievement of the game, in the game's order.
std::span<const TSAchievementCatalogueEntry> TSAchievementCatalogue();
