// A contact sheet of the art as the game shows it (orbs tinted, markers on orbs), for people.
#pragma once

#include <string>
#include <vector>

#include "catalogue.h"

/// Writes the sheet as PNG; false when it cannot be written.
bool TSWritePreview(const std::vector<TSArtImage>& catalogue, const std::string& path);
