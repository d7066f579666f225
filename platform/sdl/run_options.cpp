// The game program's command line.
#include "platform/sdl/run_options.h"

#include <charconv>

namespace {

// Walks the arguments once from left to right into a TSRunOptions, where a repeated option
// overwrites the earlier value. The first wrong argument ends the walk with a message and no
// options. Settings that depend on others are worked out after the loop, so the order of the
// options does not matter to them.
bool parseInt(const std::string& text, int* out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, *out);
  // The end check rejects text such as "12x", which yields 12 without an error.
  return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<TSRunOptions> TSParseRunOptions(const std::vector<std::string>& args,
                                              std::string* error) {
  TSRunOptions options;
  auto fail = [&](const std::string& message) -> std::optional<TSRunOptions> {
    if (error) *error = message;
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--device" || arg.rfind("--device=", 0) == 0) {
      // The same spelling the platform's device chooser reads.
      std::string name = arg == "--device" ? (hasValue ? args[++i] : "") : arg.substr(9);
      if (name != "phone" && name != "tablet") return fail("--device needs phone or tablet");
      options.tablet = name == "tablet";
    } else if (arg == "--software") {
      options.softwareRenderer = true;
    } else if (arg == "--screenshot" || arg == "--input") {
      // The next argument is taken as it stands, so "--input --software" names a file
      // "--software".
      if (!hasValue) return fail(arg + " needs a file");
      (arg == "--screenshot" ? options.screenshot : options.input) = args[++i];
    } else if (arg == "--frames") {
      // Zero is refused because it stands for no limit in the options.
      if (!hasValue || !parseInt(args[i + 1], &options.frames) || options.frames < 1) {
        return fail("--frames needs a whole number above 0");
      }
      ++i;
    } else if (arg == "--scale") {
      if (!hasValue || !parseInt(args[i + 1], &options.pixelsPerPoint) ||
          (options.pixelsPerPoint != 1 && options.pixelsPerPoint != 2)) {
        return fail("--scale needs 1 or 2");
      }
      ++i;
    } else {
      return fail("unknown option " + arg);
    }
  }
  // A screenshot without a frame count is of the first frame.
  if (options.screenshot && options.frames == 0) options.frames = 1;
  // Must follow the line above, so that --screenshot alone counts as a one-frame run.
  options.drawStillFrames = options.frames > 0;
  return options;
}
