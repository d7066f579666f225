// A canvas that keeps what was drawn, so tests can read a screen without pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/canvas.h"

struct TSDrawnItem {
  enum Kind { Rect, Image, Text, Scene } kind;
  TSCanvasPlacement placement;
  std::string content;  // image name or text
  TSColor color;
  float fontSize = 0;  // of a text
};

class TSRecordingCanvas : public TSCanvas {
 public:
  std::vector<TSDrawnItem> items;

  void fillRect(const TSCanvasPlacement& p, TSColor c, float) override {
    items.push_back({TSDrawnItem::Rect, p, "", c});
  }
  void drawImage(const TSCanvasPlacement& p, const std::string& n, TSColor) override {
    items.push_back({TSDrawnItem::Image, p, n, {}});
  }
  void drawText(const TSCanvasPlacement& p, const std::string& t, const std::string&, float size,
                TSColor c, TSTextAlignment) override {
    items.push_back({TSDrawnItem::Text, p, t, c, size});
  }
  void drawScene(const TSCanvasPlacement& p, const TSScene&) override {
    items.push_back({TSDrawnItem::Scene, p, "", {}});
  }
  // Every character 0.5 em wide: enough to test wrapping.
  float textWidth(const std::string& t, const std::string&, float size) override {
    return static_cast<float>(t.size()) * size * 0.5f;
  }

  const TSDrawnItem* find(TSDrawnItem::Kind k, const std::string& content) const {
    for (auto& i : items)
      if (i.kind == k && i.content == content) return &i;
    return nullptr;
  }
};
