// Running actions on a node: keys, completions and the per-pass step of every running action.
#include <algorithm>
#include <array>
#include <span>

#include "engine/action.h"
#include "engine/node.h"
#include "engine/scene.h"

struct TSNode::ActionEntry {
  std::string key;
  std::shared_ptr<TSAction> action;
  std::unique_ptr<TSActionRun> run;
  std::function<void()> completion;
  bool removed = false;
  // A run added outside an action pass starts at the next pass, which then counts no time for
  // it; one added during pass n starts counting from that pass and is not stepped in it.
  bool fresh = true;
  uint64_t addedInPass = 0;
  TSActionContext* stepping = nullptr;

  void cancel() {
    removed = true;
    if (stepping) stepping->cancelled = true;
  }
};

void TSNode::runAction(std::shared_ptr<TSAction> action) {
  runAction(std::move(action), "", {});
}

void TSNode::runAction(std::shared_ptr<TSAction> action, const std::string& key) {
  runAction(std::move(action), key, {});
}

void TSNode::runAction(std::shared_ptr<TSAction> action, std::function<void()> completion) {
  runAction(std::move(action), "", std::move(completion));
}

void TSNode::runAction(std::shared_ptr<TSAction> action, const std::string& key,
                       std::function<void()> completion) {
  if (!action) return;
  if (!key.empty()) removeActionForKey(key);
  auto entry = std::make_shared<ActionEntry>();
  entry->key = key;
  entry->run = action->makeRun();
  entry->action = std::move(action);
  entry->completion = std::move(completion);
  auto root = scene();
  if (root && root->isInActionPass()) {
    entry->fresh = false;
    entry->addedInPass = root->actionPassNumber();
  }
  actions_.push_back(std::move(entry));
  countSubtreeActions(1);
}

void TSNode::removeActionForKey(const std::string& key) {
  auto it = std::find_if(actions_.begin(), actions_.end(),
                         [&](const auto& entry) { return entry->key == key; });
  if (it == actions_.end()) return;
  (*it)->cancel();
  actions_.erase(it);
  countSubtreeActions(-1);
}

void TSNode::removeAllActions() {
  auto removed = std::move(actions_);
  actions_.clear();
  countSubtreeActions(-static_cast<int64_t>(removed.size()));
  for (auto& entry : removed) entry->cancel();
}

bool TSNode::hasActions() const {
  return !actions_.empty();
}

std::shared_ptr<TSAction> TSNode::actionForKey(const std::string& key) const {
  for (const auto& entry : actions_) {
    if (!key.empty() && entry->key == key) return entry->action;
  }
  return nullptr;
}

void TSNode::advanceActions(double dt, uint64_t pass) {
  if (actions_.empty()) return;
  auto keepAlive = weak_from_this().lock();
  // Steps a snapshot, so actions started or removed meanwhile do not disturb the walk. Nodes
  // mostly run one or two actions: their snapshot stays on the stack.
  constexpr size_t kInlineSnapshot = 4;
  std::array<std::shared_ptr<ActionEntry>, kInlineSnapshot> inlineSnapshot;
  std::vector<std::shared_ptr<ActionEntry>> heapSnapshot;
  std::span<std::shared_ptr<ActionEntry>> running;
  if (actions_.size() <= kInlineSnapshot) {
    std::copy(actions_.begin(), actions_.end(), inlineSnapshot.begin());
    running = std::span(inlineSnapshot.data(), actions_.size());
  } else {
    heapSnapshot = actions_;
    running = heapSnapshot;
  }
  for (auto& entry : running) {
    if (entry->removed || (entry->addedInPass != 0 && entry->addedInPass == pass)) continue;
    double step = entry->fresh ? 0 : dt;
    entry->fresh = false;
    TSActionContext context{*this};
    entry->stepping = &context;
    double rest = entry->run->advance(context, step);
    entry->stepping = nullptr;
    if (rest < 0 || entry->removed) continue;
    entry->removed = true;
    actions_.erase(std::remove(actions_.begin(), actions_.end(), entry), actions_.end());
    countSubtreeActions(-1);
    if (entry->completion) entry->completion();
  }
}
