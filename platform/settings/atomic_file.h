// Replacing a file so that a crash leaves either the old or the new contents, never a torn file.
#pragma once

#include <filesystem>
#include <string_view>

/// The file a path names once its symbolic links are followed (a link to a missing file gives
/// that file's path); the path itself when it is no link.
std::filesystem::path TSFileBehindLinks(const std::filesystem::path& file);

/// Writes the contents to a temporary file in the same folder, syncs it, renames it over the
/// file and syncs the folder. Returns false on any failure, with errno telling why; the old file
/// is then untouched (unless only the final folder sync failed, when the new file is in place
/// but not yet safe). A symbolic link stays: its target is the file replaced.
bool TSWriteFileAtomically(const std::filesystem::path& file, std::string_view contents);

/// Deletes the temporary files that writers of `file` left behind when they were killed
/// mid-write (their process is gone); a live writer's temporary file is kept.
void TSRemoveStaleTemporaryFiles(const std::filesystem::path& file);
