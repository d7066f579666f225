// The leaderboard sheet's shared parts: labels, segmented rows, list states and what a
// service's failure says.
#include "app/leaderboard_tabs.h"

#include "platform/ui/style.h"

// These helpers supply the text, segmented rows and list states the sheets share. The row builder
// gives each button its index, and a tap reports that index to the caller without moving the
// highlight, so the caller marks the new segment itself. Showing a note clears the list first, so
// it replaces what stood there. Service errors become one line that can serve as such a note.
std::shared_ptr<TSLabel> TSSheetText(const std::string& t, TSViewRect f, float size, TSColor color,
                                     TSTextAlignment a) {
  auto l = TSLabel::create(f, t);
  l->setFontSize(size);
  l->setTextColor(color);
  l->setAlignment(a);
  return l;
}

// Text of only spaces and tabs comes back empty. Otherwise both ends are found by index: in "  ab
// " the first is 2 and the last 3, so two characters are kept.
std::string TSTrimmedText(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::shared_ptr<TSView> TSSegmentedRow(const std::vector<std::string>& titles,
                                       const std::string& prefix, TSViewRect frame, float u,
                                       const std::function<void(int)>& chosen) {
  auto row = TSView::create(frame);
  row->setBackgroundColor(TSUIStyle::field());
  row->setCornerRadius(9 * u);
  // Each title gets an equal share: three titles in a width of 300 take 100 each, and at unit 1
  // the button inside is 96 wide with 2 free on both sides.
  const float width = frame.width / static_cast<float>(titles.size());
  for (size_t i = 0; i < titles.size(); ++i) {
    auto b = TSButton::create(
        {static_cast<float>(i) * width + 2 * u, 2 * u, width - 4 * u, frame.height - 4 * u});
    b->setTitle(titles[i]);
    b->setTitleFont(TSUIStyle::mediumFont(), 13 * u);
    b->setCornerRadius(7 * u);
    b->setName(prefix + titles[i]);
    b->setMinimumTouchSize({0, TSUIStyle::minimumTouchHeight() * u});
    const int index = static_cast<int>(i);
    b->setTapAction([chosen, index] { chosen(index); });
    row->addSubview(b);
  }
  // The row opens with its first segment marked, but `chosen` is not run for it.
  TSMarkSegment(*row, 0);
  return row;
}

void TSMarkSegment(TSView& row, int chosen) {
  // Counts buttons only, so another kind of subview would not shift the indices. A `chosen` that
  // matches no button leaves them all unmarked.
  int i = 0;
  for (const auto& view : row.subviews()) {
    auto b = std::dynamic_pointer_cast<TSButton>(view);
    if (!b) continue;
    b->setBackgroundColor(i == chosen ? TSColor::white() : TSColor::clear());
    b->setTitleColor(i == chosen ? TSUIStyle::text() : TSUIStyle::secondaryText());
    ++i;
  }
}

void TSClearList(TSScrollView& list) {
  // Rows go from the back, and the list is read afresh on each pass because every removal changes
  // it.
  auto& rows = *list.contentView();
  while (!rows.subviews().empty()) rows.subviews().back()->removeFromSuperview();
  list.setContentHeight(0);
}

void TSShowListNote(TSScrollView& list, float u, const std::string& note) {
  TSClearList(list);
  auto l = TSSheetText(note, {0, 0, list.size().width, 30 * u}, 15 * u, TSUIStyle::secondaryText(),
                       TSTextAlignmentCenter);
  l->setName("ListNote");
  list.contentView()->addSubview(l);
  list.setContentHeight(30 * u);
}

std::string TSServiceProblem(const TSServiceError& error) {
  switch (error.code) {
    case TSServiceErrorUnavailable:
      return "Offline: the service did not answer";
    case TSServiceErrorNotAuthenticated:
      return "Sign in to use the online service";
    case TSServiceErrorNotSupported:
      return "This service does not offer that";
    // Any other code shows the service's own message, so that text reaches the player unchanged.
    default:
      return "The service refused: " + error.message;
  }
}
