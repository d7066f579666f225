// Where the game keeps its files, and where it finds its generated art and sound.
#pragma once

#include <filesystem>

/// The data folder: $TESSILO_DATA_DIR, else $XDG_DATA_HOME/tessilo, else
/// ~/.local/share/tessilo; created when missing (a failure shows later, when a write fails).
std::filesystem::path TSDataDirectory();

/// The asset folder: <executable folder>/../assets when it exists, else the build's folder.
std::filesystem::path TSAssetDirectory();
