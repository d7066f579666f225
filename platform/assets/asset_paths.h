// Where the generated art and sound live: beside the installed program, not in the working
// directory.
#pragma once

#include <filesystem>

/// The asset folder: <folder of the running executable>/../assets when it exists, else the
/// folder the build wrote the assets to.
std::filesystem::path TSAssetDirectory();
/// The folder of the running executable (empty when it cannot be found).
std::filesystem::path TSExecutableDirectory();
