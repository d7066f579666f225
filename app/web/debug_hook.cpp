// The page's debug call: one JSON object describing the screen, read by the browser tests.
#include "app/web/debug_hook.h"

#include <sstream>
#include <string>

#include "app/default_context.h"
#include "app/game_view_controller.h"
#include "app/menu_view_controller.h"
#include "app/replay_view_controller.h"
#include "model/slot_geometry.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/sheet_view.h"
#include "platform/ui/text_field.h"
#include "platform/web/page_debug.h"
#include "platform/web/page_text_field.h"
#include "play/headless_bot.h"
#include "presentation/hud_node.h"
#include "presentation/tutorial_node.h"
#include "services/scores_manager.h"
#include "services/stats_manager.h"

namespace {

void writePoint(std::ostream& out, const char* name, TSPoint p) {
  out << ",\"" << name << "\":[" << p.x << "," << p.y << "]";
}

// A view's centre in window points (origin top-left), where a tap on it lands.
TSPoint windowCenter(const TSView& view) {
  const TSPoint center = view.center();
  auto parent = view.superview();
  if (!parent) return center;
  const TSPoint origin = parent->convertFromWindow({0, 0});
  return {center.x - origin.x, center.y - origin.y};
}

// A tap that the scene claims without taking hold of a row (two of them force a figure):
// above the stack when there is room below the display, else on the bottom row.
TSPoint forcePoint(TSGameScene& scene) {
  const TSPoint above =
      positionOfSlot(scene.device(), SlotPositionMake(2, scene.board()->maxCurrentRow() + 1));
  if (above.y < scene.hud()->minHeightForSwitchHud()) return above;
  return positionOfSlot(scene.device(), SlotPositionMake(2, 0));
}

// The game's numbers and the best row drag: from the row's first orb, `columns` slots sideways,
// in scene points (origin bottom-left), as the headless bot would play it.
void describeGame(std::ostream& out, TSGameViewController& screen) {
  auto scene = screen.scene();
  if (!scene) return;
  out << ",\"state\":" << scene->state() << ",\"score\":" << scene->score()
      << ",\"turn\":" << scene->turn() << ",\"paused\":" << (scene->gamePaused() ? 1 : 0)
      << ",\"menu\":" << screen.inGameViewType()
      << ",\"viewPaused\":" << (screen.skView()->sceneView().isPaused() ? 1 : 0)
      << ",\"orbs\":" << scene->board()->orbs().size()
      << ",\"ready\":" << (TSHeadlessBot::readyForMove(*scene) ? 1 : 0);
  const auto& tutorial = scene->tutorial();
  if (scene->gamePaused() && tutorial && !tutorial->isHidden() && !tutorial->hasActions()) {
    out << ",\"tutorial\":1";
  }
  if (!TSHeadlessBot::readyForMove(*scene)) return;
  writePoint(out, "forceAt", forcePoint(*scene));
  const auto move = TSBestRowShift(*scene);
  if (!move || move->matchedOrbs == 0) return;
  const auto orbs = scene->board()->getRowNum(move->row);
  if (orbs.empty()) return;
  // From an orb of the row whose drag ends on the board too: a finger leaving the page's
  // canvas is not where the scene thinks it is.
  const float distance = static_cast<float>(move->columns) * slotEdge(scene->device());
  const float width = scene->size().width;
  TSPoint from = orbs.front()->position();
  for (const auto& orb : orbs) {
    const float end = orb->position().x + distance;
    if (end > slotEdge(scene->device()) / 2 && end < width - slotEdge(scene->device()) / 2) {
      from = orb->position();
      break;
    }
  }
  const TSPoint to = {from.x + distance, from.y};
  out << ",\"matched\":" << move->matchedOrbs;
  writePoint(out, "dragFrom", from);
  writePoint(out, "dragTo", to);
}

// The page's view of the game, as JSON text.
std::string describe(const std::shared_ptr<TSScreenStack>& stack) {
  std::ostringstream out;
  auto top = stack ? stack->topScreen() : nullptr;
  const TSSize window = stack ? stack->windowSize() : TSSize{};
  out << "{\"scene\":[" << window.width << "," << window.height << "]";
  const auto stats = TSStatsManager::sharedManager();
  out << ",\"hiScore\":" << TSScoresManager::sharedManager()->hiScore() << ",\"stats\":["
      << stats->numberOfTurns() << "," << stats->totalPoints() << "," << stats->totalOrbsDestroyed()
      << "]";
  // A sheet over the screens takes every touch: its cancel button first.
  out << ",\"columns\":" << columnsNumber(TSAppDeviceClass());
  for (const auto& overlay : stack ? stack->overlays() : std::vector<std::shared_ptr<TSView>>{}) {
    if (auto sheet = std::dynamic_pointer_cast<TSSheetView>(overlay); sheet && sheet->isPresented())
      writePoint(out, "sheetCancel", windowCenter(*sheet->cancelButton()));
    // An alert takes every touch too: its first button closes it.
    if (auto alert = std::dynamic_pointer_cast<TSAlertView>(overlay);
        alert && !alert->buttons().empty())
      writePoint(out, "alertButton", windowCenter(*alert->buttons().front()));
  }
  // The text field with the keyboard: where a tap on it lands, and what it holds.
  if (auto field = stack ? TSShownTextField(*stack) : nullptr) {
    writePoint(out, "textField", windowCenter(*field));
    out << ",\"typed\":\"";
    for (char c : field->text()) {
      if (c == '"' || c == '\\') out << '\\';
      out << c;
    }
    out << "\"";
  }
  if (auto menu = std::dynamic_pointer_cast<TSMenuViewController>(top)) {
    out << ",\"screen\":\"menu\"";
    writePoint(out, "playButton", windowCenter(*menu->playButton()));
    writePoint(out, "leaderboardButton", windowCenter(*menu->gameCenterButton()));
  } else if (auto game = std::dynamic_pointer_cast<TSGameViewController>(top)) {
    out << ",\"screen\":\"game\"";
    describeGame(out, *game);
  } else if (auto replay = std::dynamic_pointer_cast<TSReplayViewController>(top)) {
    out << ",\"screen\":\"replay\",\"replayScore\":" << replay->score() << ",\"replayStatus\":\"";
    for (char c : replay->statusLabel()->text()) {
      if (c == '"' || c == '\\') out << '\\';
      out << c;
    }
    out << "\"";
    writePoint(out, "speedButton", windowCenter(*replay->speedButton()));
  }
  out << "}";
  return out.str();
}

}  // namespace

void TSInstallDebugHook(const std::shared_ptr<TSScreenStack>& stack) {
  TSSetPageDebugState(
      [weak = std::weak_ptr<TSScreenStack>(stack)] { return describe(weak.lock()); });
}
