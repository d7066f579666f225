// The window's frame in the settings store.
#include "platform/sdl/window_frame.h"

#include <cmath>

#include "engine/settings_store.h"

namespace {

// These limits all fit in an int, which the cast in wholeNumber relies on.
constexpr double kSmallest = 100;
constexpr double kLargest = 16384;
constexpr double kFarthest = 100000;

std::optional<int> wholeNumber(const TSValue::DictionaryType& fields, const char* name, double low,
                               double high) {
  auto it = fields.find(name);
  if (it == fields.end() || !it->second.isNumber()) return std::nullopt;
  const double v = it->second.doubleValue();
  // Finiteness is tested first, then wholeness by comparing with the floor: 1024.0 passes and
  // 1024.5 does not. Nothing is rounded or clamped into range.
  if (!std::isfinite(v) || v != std::floor(v) || v < low || v > high) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

std::optional<TSWindowFrame> TSStoredWindowFrame(const TSSettingsStore& store) {
  const auto stored = store.objectForKey(kTSWindowFrameKey);
  if (!stored || !stored->isDictionary()) return std::nullopt;
  const auto& fields = stored->dictionaryValue();
  const auto x = wholeNumber(fields, "x", -kFarthest, kFarthest);
  const auto y = wholeNumber(fields, "y", -kFarthest, kFarthest);
  const auto width = wholeNumber(fields, "width", kSmallest, kLargest);
  const auto height = wholeNumber(fields, "height", kSmallest, kLargest);
  // One missing or unusable number discards the whole frame, so a stored place is never paired
  // with a made-up size.
  if (!x || !y || !width || !height) return std::nullopt;
  TSWindowFrame frame{*x, *y, *width, *height, false};
  // Unlike the numbers, this field is optional: without it the frame still counts, as not full
  // screen.
  if (auto it = fields.find("fullscreen"); it != fields.end()) {
    frame.fullscreen = it->second.boolValue(false);
  }
  return frame;
}

// Writes the names TSStoredWindowFrame looks up, so both must change together. Ranges are checked
// only on reading: a width of 90 is stored but later reads as no frame.
void TSStoreWindowFrame(TSSettingsStore& store, const TSWindowFrame& frame) {
  TSValue::DictionaryType fields;
  fields["x"] = TSValue(static_cast<int64_t>(frame.x));
  fields["y"] = TSValue(static_cast<int64_t>(frame.y));
  fields["width"] = TSValue(static_cast<int64_t>(frame.width));
  fields["height"] = TSValue(static_cast<int64_t>(frame.height));
  fields["fullscreen"] = TSValue(frame.fullscreen);
  store.setObject(kTSWindowFrameKey, TSValue(std::move(fields)));
}
