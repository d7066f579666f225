// The drawing order of a node tree: listed depth first, then sorted by global z, stably.
#include "engine/draw_order.h"

#include <algorithm>

#include "engine/node.h"

namespace {

void listChildren(const TSNode& node, int32_t index, float alpha, float z,
                  std::vector<TSDrawItem>& items) {
  for (const auto& child : node.children()) {
    if (child->isHidden()) continue;
    const float childAlpha = alpha * child->alpha();
    if (childAlpha <= 0) continue;
    const float childZ = z + child->zPosition();
    const auto childIndex = static_cast<int32_t>(items.size());
    items.push_back({child.get(), index, childAlpha, childZ});
    listChildren(*child, childIndex, childAlpha, childZ, items);
  }
}

}  // namespace

void TSListNodesForDrawing(const TSNode& root, float rootAlpha, std::vector<TSDrawItem>& items,
                           std::vector<uint32_t>& order) {
  items.clear();
  order.clear();
  if (rootAlpha <= 0) return;
  listChildren(root, -1, rootAlpha, 0, items);
  order.resize(items.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  // Depth first is tree order, so equal z keeps it; most frames need no sort at all.
  auto byZ = [&items](uint32_t a, uint32_t b) { return items[a].z < items[b].z; };
  if (!std::is_sorted(order.begin(), order.end(), byZ))
    std::stable_sort(order.begin(), order.end(), byZ);
}
