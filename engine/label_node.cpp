// Single-line labels.
#include "engine/label_node.h"

// Builds and deep-copies labels with plain new, since the constructors are protected and out of
// reach of std::make_shared.
std::shared_ptr<TSLabelNode> TSLabelNode::labelNodeWithFontNamed(const std::string& fontName) {
  return std::shared_ptr<TSLabelNode>(new TSLabelNode(fontName));
}

std::shared_ptr<TSNode> TSLabelNode::copy() const {
  auto label = std::shared_ptr<TSLabelNode>(new TSLabelNode(*this));
  label->copyChildrenFrom(*this);
  return label;
}
