// The parts the service sheets are built from: labels, typed text trimmed, segmented rows of
// buttons, plain one-line states, and the leaderboard's friends tab.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/online_service.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

class TSScreenStack;

/// A one-line label.
std::shared_ptr<TSLabel> TSSheetText(const std::string& text, TSViewRect frame, float size,
                                     TSColor color, TSTextAlignment a = TSTextAlignmentLeft);

/// Typed text without the spaces and tabs around it.
std::string TSTrimmedText(const std::string& text);

/// A row of buttons on a rounded field, one per title, named `prefix + title`; tapping the
/// i-th runs `chosen(i)`.
std::shared_ptr<TSView> TSSegmentedRow(const std::vector<std::string>& titles,
                                       const std::string& prefix, TSViewRect frame, float unit,
                                       const std::function<void(int)>& chosen);
/// Shows which button of a segmented row is chosen.
void TSMarkSegment(TSView& row, int chosen);

/// Empties a list and scrolls it to its top.
void TSClearList(TSScrollView& list);
/// Puts one grey, centred line in an emptied list.
void TSShowListNote(TSScrollView& list, float unit, const std::string& note);

/// What a failed load or request of the service says to the player, in one line.
std::string TSServiceProblem(const TSServiceError& error);

/// Builds the friends tab into `body`: the player's friend code, a field for a friend's code,
/// the friends with a remove button each, and one line saying how the last request went.
void TSFillFriendsTab(TSView& body, float unit, TSScreenStack& stack,
                      const std::shared_ptr<TSOnlineService>& service);
