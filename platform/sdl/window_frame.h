// Where the window was and how large, kept in the settings under "WindowFrame" so the next
// start opens it there again; full screen is kept too.
#pragma once

#include <optional>

class TSSettingsStore;

/// The window's place and size in screen pixels, and whether it fills the screen.
struct TSWindowFrame {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  friend bool operator==(const TSWindowFrame&, const TSWindowFrame&) = default;
};

/// The settings key of the window's frame (a dictionary of x, y, width, height, fullscreen).
inline constexpr const char* kTSWindowFrameKey = "WindowFrame";

/// The stored frame, when there is one that makes sense: whole numbers, a size from 100 to
/// 16384 pixels, a place within 100000 pixels of the origin. Anything else reads as none.
std::optional<TSWindowFrame> TSStoredWindowFrame(const TSSettingsStore& store);
/// Stores the frame (without flushing the store).
void TSStoreWindowFrame(TSSettingsStore& store, const TSWindowFrame& frame);
