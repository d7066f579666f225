// Where the game keeps its files.
#pragma once

#include <filesystem>

/// The data folder: $TESSILO_DATA_DIR, else $XDG_DATA_HOME/tessilo, else
/// ~/.local/share/tessilo; created when missing (a failure shows later, when a write fails).
std::filesystem::path TSDataDirectory();
