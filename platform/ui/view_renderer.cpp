// The view renderer: a canvas wrapper carries the view's placement down to the real canvas.
#include "platform/ui/view_renderer.h"

#include <cmath>

namespace {

// Rotation and translation taking a view's own points into window points, plus its opacity.
struct Placement {
  float cosR = 1, sinR = 0, tx = 0, ty = 0, rotation = 0, alpha = 1;

  TSPoint apply(TSPoint p) const {
    return {p.x * cosR - p.y * sinR + tx, p.x * sinR + p.y * cosR + ty};
  }

  // The placement of a child view inside this one.
  Placement child(const TSView& v) const {
    Placement out;
    out.rotation = rotation + v.rotation();
    out.cosR = std::cos(out.rotation);
    out.sinR = std::sin(out.rotation);
    out.alpha = alpha * v.alpha();
    // The child's origin (its top-left corner, unrotated) in window points.
    const float hw = v.size().width / 2, hh = v.size().height / 2;
    const float cr = std::cos(v.rotation()), sr = std::sin(v.rotation());
    const TSPoint originInParent{v.center().x + (-hw * cr + hh * sr),
                                 v.center().y + (-hw * sr - hh * cr)};
    const TSPoint o = apply(originInParent);
    out.tx = o.x;
    out.ty = o.y;
    return out;
  }
};

class PlacedCanvas final : public TSCanvas {
 public:
  PlacedCanvas(TSCanvas& target, const Placement& p) : target_(target), p_(p) {}

  void fillRect(const TSCanvasPlacement& b, TSColor color, float radius) override {
    target_.fillRect(place(b), color, radius);
  }
  void drawImage(const TSCanvasPlacement& b, const std::string& name, TSColor tint) override {
    target_.drawImage(place(b), name, tint);
  }
  void drawText(const TSCanvasPlacement& b, const std::string& text, const std::string& font,
                float size, TSColor color, TSTextAlignment alignment) override {
    target_.drawText(place(b), text, font, size, color, alignment);
  }
  void drawScene(const TSCanvasPlacement& b, const TSScene& scene) override {
    target_.drawScene(place(b), scene);
  }
  float textWidth(const std::string& text, const std::string& font, float size) override {
    return target_.textWidth(text, font, size);
  }
  void setClip(std::optional<TSViewRect> rect) override { target_.setClip(rect); }

 private:
  TSCanvasPlacement place(const TSCanvasPlacement& b) const {
    return {p_.apply(b.center), b.size, p_.rotation + b.rotation, p_.alpha * b.alpha};
  }

  TSCanvas& target_;
  const Placement& p_;
};

// `clip` is the window area that views clipping their subviews leave open, if any.
void drawView(const TSView& v, const Placement& parent, TSCanvas& canvas,
              const std::optional<TSViewRect>& clip) {
  if (v.isHidden() || v.alpha() <= 0) return;
  const Placement here = parent.child(v);
  const bool upright = here.rotation == 0;
  const TSViewRect inWindow{here.tx, here.ty, v.size().width, v.size().height};
  // Subviews may reach outside their parent, so each is judged by its own box.
  PlacedCanvas placed(canvas, here);
  if (!clip || !upright || clip->intersects(inWindow)) v.drawContent(placed);
  if (!v.clipsToBounds() || !upright) {
    for (const auto& s : v.subviews()) drawView(*s, here, canvas, clip);
    return;
  }
  const TSViewRect inside = clip ? clip->intersection(inWindow) : inWindow;
  canvas.setClip(inside);
  for (const auto& s : v.subviews()) drawView(*s, here, canvas, inside);
  canvas.setClip(clip);
}

}  // namespace

void TSDrawViewTree(const TSView& root, TSCanvas& canvas) {
  drawView(root, Placement{}, canvas, std::nullopt);
}
