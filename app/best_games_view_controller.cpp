// TSBestGamesViewController: the rows of best games and their actions.
#include "app/best_games_view_controller.h"
#include "app/default_context.h"

#include "app/replay_view_controller.h"
#include "model/helpers.h"
#include "platform/ui/screen_stack.h"
#include "presentation/formatters.h"

namespace {

// "2026-12-18" from a file named "20261218-203348-....tsr".
std::string dayOf(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  // A name shorter than eight characters gives an empty day, which also keeps substr from throwing
  // when its start lies past the end. The slices [0,4), [4,6) and [6,8) are joined with dashes,
  // and whatever follows them is ignored.
  if (name.size() < 8) return {};
  return name.substr(0, 4) + "-" + name.substr(4, 2) + "-" + name.substr(6, 2);
}

}  // namespace

// The constructor is protected, so std::make_shared cannot call it and the object is made with new
// inside the class. It must be held by a shared_ptr, because loadView() takes weak_from_this() for
// its tap actions.
std::shared_ptr<TSBestGamesViewController> TSBestGamesViewController::create(
    TSRecordingLibrary library) {
  return std::shared_ptr<TSBestGamesViewController>(
      new TSBestGamesViewController(std::move(library)));
}

void TSBestGamesViewController::loadView() {
  const TSSize win = viewSize();
  const float s = TSScaleFactor(TSAppDeviceClass());
  const float cx = win.width / 2;
  auto root = setWhiteRootView();

  auto title = TSLabel::create(TSViewRectCentered({cx, 70 * s}, {win.width, 50 * s}), "BEST GAMES");
  title->setFontName("HelveticaNeue-UltraLight");
  title->setFontSize(36 * s);
  title->setTextColor({0.16f, 0.16f, 0.18f, 1});
  root->addSubview(title);

  // The games of both boards, this board's first; the other board's are marked.
  auto best = library_.best();
  // Two passes keep the library's order within each group: on a phone, phone A, tablet B, phone C
  // becomes A, C, B. The first pass copies because the second still reads the whole list; the
  // second can move. Both append to games_, so this counts on loadView() running once for a
  // screen.
  for (const auto& info : best)
    if (info.tablet == TSIsTablet(TSAppDeviceClass())) games_.push_back(info);
  for (auto& info : best)
    if (info.tablet != TSIsTablet(TSAppDeviceClass())) games_.push_back(std::move(info));
  // The tap actions hold the screen weakly: rows_ owns the buttons and they own their actions, so
  // a strong pointer here would keep the screen alive in a ring.
  std::weak_ptr<TSViewController> weak = weak_from_this();
  for (size_t i = 0; i < games_.size(); ++i) {
    const TSRecordingInfo& game = games_[i];
    // Before scaling, centres are 62 apart and rows 50 high, leaving a gap of 12: row 0 spans 115
    // to 165, row 1 spans 177 to 227.
    auto row = TSButton::create(TSViewRectCentered({cx, (140 + 62 * static_cast<float>(i)) * s},
                                                   {win.width - 40 * s, 50 * s}));
    row->setTitle(std::to_string(i + 1) + ".   " + TSFormattedScore(game.score) + "   LEVEL " +
                  std::to_string(game.level) + "   " + dayOf(game.path));
    row->setTitleFont("HelveticaNeue", 17 * s);
    row->setTitleColor({0.19f, 0.19f, 0.19f, 1});
    row->setBackgroundColor({0.94f, 0.94f, 0.94f, 1});
    row->setCornerRadius(8 * s);
    row->setName("BestGame");
    if (game.tablet != TSIsTablet(TSAppDeviceClass())) {
      const TSSize rowSize = row->size();
      auto mark = TSLabel::create({0, rowSize.height - 15 * s, rowSize.width - 10 * s, 13 * s},
                                  game.tablet ? "played on a tablet" : "played on a phone");
      mark->setFontName("HelveticaNeue");
      mark->setFontSize(11 * s);
      mark->setTextColor({0.46f, 0.46f, 0.46f, 1});
      mark->setAlignment(TSTextAlignmentRight);
      mark->setUserInteractionEnabled(false);
      row->addSubview(mark);
    }
    // The action keeps the row's index, and onGameTapped() looks the game up in games_ at the tap,
    // so games_ and rows_ must stay in the same order.
    row->setTapAction([weak, i] {
      if (auto screen = std::static_pointer_cast<TSBestGamesViewController>(weak.lock()))
        screen->onGameTapped(i);
    });
    root->addSubview(row);
    rows_.push_back(row);
  }
  if (games_.empty()) {
    auto none = TSLabel::create(TSViewRectCentered({cx, win.height * 0.4f}, {win.width, 30 * s}),
                                "No finished games yet.");
    none->setFontName("HelveticaNeue");
    none->setFontSize(17 * s);
    none->setTextColor({0.46f, 0.46f, 0.46f, 1});
    root->addSubview(none);
  }

  auto close = TSButton::create(TSViewRectCentered({cx, win.height - 50 * s}, {120 * s, 40 * s}));
  close->setTitle("BACK");
  close->setTitleFont("HelveticaNeue-Medium", 17 * s);
  close->setTitleColor(TSColor::white());
  close->setBackgroundColor({0.19f, 0.19f, 0.19f, 0.85f});
  close->setCornerRadius(8 * s);
  close->setName("BackButton");
  close->setTapAction([weak] {
    if (auto screen = std::static_pointer_cast<TSBestGamesViewController>(weak.lock()))
      screen->onCloseTapped();
  });
  root->addSubview(close);
}

// An index past the end is ignored, as is a tap while the screen is on no stack.
void TSBestGamesViewController::onGameTapped(size_t index) {
  if (index >= games_.size()) return;
  if (auto* stack = screenStack())
    stack->present(TSReplayViewController::create(games_[index].path));
}

void TSBestGamesViewController::onCloseTapped() {
  if (auto* stack = screenStack()) stack->unwind();
}
