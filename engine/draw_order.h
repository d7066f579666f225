// The order in which a node tree is drawn. z positions add up down the tree: a node draws at
// its parent's global z plus its own, and nodes of equal global z draw in tree order (a parent
// before its children, children in order of addition).
#pragma once

#include <cstdint>
#include <vector>

class TSNode;

/// One visible node of a tree, listed parents first.
struct TSDrawItem {
  const TSNode* node = nullptr;
  int32_t parent = -1;  ///< index of the parent's item; -1 directly below the root
  float alpha = 1;      ///< its opacity times its ancestors'
  float z = 0;          ///< global z: its own z position plus its ancestors'
};

/// The visible nodes below `root` (the root itself excluded), hidden or transparent subtrees
/// left out, and the indices of `items` in drawing order. Both vectors are refilled.
void TSListNodesForDrawing(const TSNode& root, float rootAlpha, std::vector<TSDrawItem>& items,
                           std::vector<uint32_t>& order);
