// TSViewController: lazy loading of the root view.
#include "platform/ui/view_controller.h"

#include <limits>

TSViewController::~TSViewController() {
  // The view is shared and may outlive this controller, so its raw back pointer is cleared here.
  if (view_) view_->setController(nullptr);
}

std::shared_ptr<TSView> TSViewController::view() {
  if (!view_) {
    loadView();
    // Covers a `loadView` override that sets no view.
    if (!view_) setView(TSView::create({0, 0, viewSize_.width, viewSize_.height}));
    // `view_` is set by now, so `viewDidLoad` can call `view()` without loading again.
    viewDidLoad();
  }
  return view_;
}

double TSViewController::secondsUntilChange() const {
  return std::numeric_limits<double>::infinity();
}

void TSViewController::loadView() {
  setView(TSView::create({0, 0, viewSize_.width, viewSize_.height}));
}

void TSViewController::setView(std::shared_ptr<TSView> v) {
  // Detaching comes before attaching, so passing the current view again still leaves it attached.
  if (view_) view_->setController(nullptr);
  view_ = std::move(v);
  if (view_) view_->setController(this);
}

std::shared_ptr<TSView> TSViewController::setWhiteRootView() {
  auto root = TSView::create({0, 0, viewSize_.width, viewSize_.height});
  root->setBackgroundColor(TSColor::white());
  setView(root);
  return root;
}
