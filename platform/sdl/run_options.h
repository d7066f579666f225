// The game program's command line: device class, screenshot and replay options.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// What the command line asks for.
struct TSRunOptions {
  bool tablet = false;                    ///< --device tablet: the 768 x 1024 scene
  std::optional<std::string> screenshot;  ///< --screenshot FILE: write the last frame
  int frames = 0;                         ///< --frames N: stop after N frames (0: run on)
  std::optional<std::string> input;       ///< --input FILE: replay timed touches
  int pixelsPerPoint = 0;                 ///< --scale 1|2 (0 chooses)
  bool softwareRenderer = false;          ///< --software
  /// Draws every frame, the still ones too: a counted run keeps the pace drawing gives it, so
  /// answers from a service arrive by the same frames as ever.
  bool drawStillFrames = false;
};

/// Parses the arguments after the program name; nothing, with `error` set, when they are wrong.
std::optional<TSRunOptions> TSParseRunOptions(const std::vector<std::string>& args,
                                              std::string* error);
