// TSDescribingCanvas: only what is visible is listed (transparent items and hidden nodes are not).
#include "platform/ui/describing_canvas.h"

#include <cmath>
#include <cstdio>

#include "engine/draw_order.h"
#include "engine/label_node.h"
#include "engine/scene.h"

namespace {

// Rounds the centre to whole points, so 160.2,239.6 becomes " @160,240" and sub-point shifts in
// layout mostly leave a description unchanged.
std::string where(const TSCanvasPlacement& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " @%.0f,%.0f", p.center.x, p.center.y);
  return buf;
}

}  // namespace

void TSDescribingCanvas::write(std::ostream& out) const {
  for (const auto& l : lines_) out << l << '\n';
}

void TSDescribingCanvas::drawImage(const TSCanvasPlacement& p, const std::string& imageName,
                                   TSColor tint) {
  // The view's opacity and the tint's are multiplied before the test: 0.05 times 0.1 gives 0.005,
  // and the image is left out although neither factor is zero.
  if (p.alpha * tint.alpha > 0.01f) lines_.push_back("image " + imageName + where(p));
}

void TSDescribingCanvas::drawText(const TSCanvasPlacement& p, const std::string& text,
                                  const std::string&, float, TSColor color, TSTextAlignment) {
  if (p.alpha * color.alpha > 0.01f) lines_.push_back("text " + text + where(p));
}

void TSDescribingCanvas::drawScene(const TSCanvasPlacement& p, const TSScene& scene) {
  if (p.alpha <= 0.01f) return;
  char box[32];
  std::snprintf(box, sizeof box, " %.0fx%.0f", p.size.width, p.size.height);
  lines_.push_back("scene" + where(p) + box);
  // A hidden scene keeps its own line above but lists no labels.
  if (scene.isHidden()) return;
  std::vector<TSDrawItem> items;
  std::vector<uint32_t> order;
  // The walk starts from the box's opacity times the scene's. `order` holds indices into `items`,
  // so the labels come out in drawing order, not in the order of `items`.
  TSListNodesForDrawing(scene, p.alpha * scene.alpha(), items, order);
  for (const uint32_t i : order) {
    auto label = dynamic_cast<const TSLabelNode*>(items[i].node);
    if (label && !label->text().empty() && items[i].alpha > 0.01f)
      lines_.push_back("scene-label " + label->text());
  }
}
