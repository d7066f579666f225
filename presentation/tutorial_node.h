// The tutorial overlay: shows each event once, dims the scene, slides its texts in and flashes
// the orb it is about; a touch dismisses it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_context.h"
#include "engine/geometry.h"
#include "engine/label_node.h"
#include "engine/multiline_label_node.h"
#include "engine/sprite_node.h"
#include "engine/touch.h"
#include "presentation/tutorial_event.h"

class TSGameBoard;

/// The settings key of the tutorial's state: a map of event IDs to "already shown".
inline constexpr const char* kTSTutorialStateKey = "TutorialState";

/// An event waiting to be shown, with the orb to show (or none).
struct TSScheduledTutorialEvent {
  std::shared_ptr<TSTutorialEvent> event;
  TSOrbList orbs;
};

/// The overlay: a black sheet over the scene with a title and a text block.
class TSTutorialNode : public TSSpriteNode, public TSTouchDelegate, public TSContextual {
 public:
  /// A new overlay covering a scene of `size`; the board is not used.
  static std::shared_ptr<TSTutorialNode> tutorialWithSize(
      TSContextRef context, TSSize size, const std::shared_ptr<TSGameBoard>& board);

  /// Loads the stored state and builds the 13 events.
  void initializeTutorialEvents();
  /// Tests the events not passed yet and schedules those whose condition holds.
  void afterSpawnedOrbs(const TSOrbList& spawned, const TSOrbList& all, uint32_t turn, float fill);
  /// Nothing is moving on the overlay and an event is waiting.
  bool isNextEventAvailable() const;
  /// Shows the last scheduled event; `onDismiss` runs once when the player dismisses it.
  void showNextWithDismissHandler(std::function<void()> onDismiss);
  /// Height of an event's text block: the title and one line per line of its text, plus one.
  float calculateEventHeight(const TSTutorialEvent& event) const;
  /// Writes which events have been shown and flushes the store.
  void synchronize();
  /// Stores "not shown" for every event and returns that map.
  static std::map<std::string, bool> reset(TSSettingsStore& store);
  /// Registers with the touch dispatcher: priority 0, swallowing what it claims.
  void registerTouchDelegate();
  /// Leaves the touch dispatcher.
  void unregisterTouchDelegate();

  /// Claims a touch only while an event waits for it, and dismisses that event.
  bool touchBegan(const TSTouch& touch) override;

  /// Events waiting to be shown; the last one comes first.
  const std::vector<TSScheduledTutorialEvent>& scheduledEvents() const { return scheduledEvents_; }
  /// The 13 events in table order.
  const std::vector<std::shared_ptr<TSTutorialEvent>>& allEvents() const { return allEvents_; }
  /// Which events have been shown, as stored at the next `synchronize`.
  const std::map<std::string, bool>& eventsPassed() const { return eventsPassed_; }
  /// The explanation and the heading of the event shown.
  const std::shared_ptr<TSMultilineLabelNode>& textLabel() const { return textLabel_; }
  const std::shared_ptr<TSLabelNode>& titleLabel() const { return titleLabel_; }
  /// The size given at creation.
  TSSize screenSize() const { return screenSize_; }

 protected:
  TSTutorialNode(TSContextRef context, TSSize size);
  void buildLayout();

 private:
  bool isBusy() const;
  void finishDismissal();

  std::vector<TSScheduledTutorialEvent> scheduledEvents_;
  std::vector<std::shared_ptr<TSTutorialEvent>> allEvents_;
  std::map<std::string, bool> eventsPassed_;
  std::shared_ptr<TSMultilineLabelNode> textLabel_;
  std::shared_ptr<TSLabelNode> titleLabel_;
  std::function<void()> onDismiss_;
  TSSize screenSize_;
};
