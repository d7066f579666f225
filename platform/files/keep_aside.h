// A file that cannot be read is kept aside under a dated name, never deleted.
#pragma once

#include <filesystem>

/// Renames `file` to `file.damaged-<seconds since the epoch>`; a failed rename leaves it.
void TSKeepFileAside(const std::filesystem::path& file);
