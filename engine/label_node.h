// A node that draws one line of text.
#pragma once

#include <memory>
#include <string>

#include "engine/text_node.h"

/// A single-line text label.
class TSLabelNode : public TSTextNode {
 public:
  /// An empty label in the named font, size 32, white, centred on its baseline.
  static std::shared_ptr<TSLabelNode> labelNodeWithFontNamed(const std::string& fontName);

  std::shared_ptr<TSNode> copy() const override;

 protected:
  explicit TSLabelNode(std::string fontName)
      : TSTextNode(std::move(fontName), TSLabelVerticalAlignmentModeBaseline) {}
  TSLabelNode(const TSLabelNode&) = default;
};
