// TSServiceScreens: the leaderboard sheet, with tabs for the leaderboard, the achievements and
// the challenges, the friends' scores and the player's rank.
#include <algorithm>
#include <cstdio>

#include "app/service_screens.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/scroll_view.h"
#include "presentation/formatters.h"

namespace {

constexpr const char* kTabTitles[] = {"Scores", "Achievements", "Challenges"};

uint32_t clampedScore(int64_t v) {
  return static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(v, UINT32_MAX)));
}

std::shared_ptr<TSLabel> text(const std::string& t, TSViewRect f, float size, TSColor color,
                              TSTextAlignment a = TSTextAlignmentLeft) {
  auto l = TSLabel::create(f, t);
  l->setFontSize(size);
  l->setTextColor(color);
  l->setAlignment(a);
  return l;
}

// "TS_ACH_TEN_COMBOS" reads as "Ten combos".
std::string readableAchievement(std::string id) {
  for (const char* prefix : {"TS_ACH_", "TS_"}) {
    if (id.rfind(prefix, 0) == 0) {
      id = id.substr(std::string(prefix).size());
      break;
    }
  }
  for (size_t i = 0; i < id.size(); ++i) {
    if (id[i] == '_')
      id[i] = ' ';
    else if (i > 0)
      id[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(id[i])));
  }
  return id;
}

// The rows go into the scroller's content, which is then made as tall as they are.
void showScores(TSScrollView& list, float u, const TSLeaderboardPage& page) {
  TSView& rows = *list.contentView();
  const float w = list.size().width;
  float y = 0;
  if (page.localPlayerScore && page.localPlayerScore->rank > 0) {
    char rank[64];
    std::snprintf(rank, sizeof rank, "Your rank: #%d of %zu", page.localPlayerScore->rank,
                  page.scores.size());
    auto l = text(rank, {0, y, w, 30 * u}, 16 * u, TSUIStyle::accent(), TSTextAlignmentCenter);
    l->setFontName(TSUIStyle::mediumFont());
    l->setName("PlayerRank");
    rows.addSubview(l);
  } else {
    auto l = text("Play a game to get on the board", {0, y, w, 30 * u}, 15 * u,
                  TSUIStyle::secondaryText(), TSTextAlignmentCenter);
    l->setName("PlayerRank");
    rows.addSubview(l);
  }
  y += 38 * u;
  const std::string me = page.localPlayerScore ? page.localPlayerScore->playerID : std::string();
  for (size_t i = 0; i < page.scores.size(); ++i) {
    const auto& s = page.scores[i];
    auto row = TSView::create({0, y, w, 36 * u});
    if (s.playerID == me) {
      row->setBackgroundColor({0.01f, 0.66f, 1.0f, 0.12f});
      row->setCornerRadius(10 * u);
    }
    row->setName("ScoreRow");
    row->addSubview(text(std::to_string(s.rank > 0 ? s.rank : static_cast<int>(i + 1)),
                         {8 * u, 0, 30 * u, 36 * u}, 15 * u, TSUIStyle::secondaryText()));
    row->addSubview(text(s.alias.empty() ? s.playerID : s.alias, {44 * u, 0, w * 0.5f, 36 * u},
                         16 * u, TSUIStyle::text()));
    row->addSubview(text(TSFormattedScore(clampedScore(s.value)),
                         {w * 0.5f, 0, w * 0.5f - 10 * u, 36 * u}, 16 * u, TSUIStyle::text(),
                         TSTextAlignmentRight));
    rows.addSubview(row);
    y += 40 * u;
  }
  if (page.scores.empty()) {
    rows.addSubview(text("No scores yet", {0, y, w, 30 * u}, 15 * u, TSUIStyle::secondaryText(),
                         TSTextAlignmentCenter));
    y += 30 * u;
  }
  list.setContentHeight(y);
}

// One achievement as the tab lists it: the service's texts and the player's progress.
struct AchievementRow {
  std::string identifier, title, description;
  double percent = 0;
};

// Every achievement the service describes, in its order, with the player's progress; progress
// of an achievement the service does not describe follows under a title made from its name.
std::vector<AchievementRow> achievementRows(const std::vector<TSAchievementDescription>& described,
                                            const std::vector<TSServiceAchievement>& progress) {
  std::vector<AchievementRow> rows;
  for (const auto& d : described) rows.push_back({d.identifier, d.title, d.description, 0});
  for (const auto& p : progress) {
    auto it = std::find_if(rows.begin(), rows.end(),
                           [&](const AchievementRow& r) { return r.identifier == p.identifier; });
    if (it == rows.end())
      rows.push_back({p.identifier, readableAchievement(p.identifier), "", p.percentComplete});
    else
      it->percent = p.percentComplete;
  }
  return rows;
}

void showAchievements(TSScrollView& list, float u, const std::vector<AchievementRow>& all) {
  TSView& rows = *list.contentView();
  const float w = list.size().width;
  float y = 0;
  size_t done = 0;
  for (const auto& a : all) done += a.percent >= 100.0 ? 1 : 0;
  rows.addSubview(text(std::to_string(done) + " of " + std::to_string(all.size()) + " completed",
                       {0, y, w, 28 * u}, 15 * u, TSUIStyle::accent(), TSTextAlignmentCenter));
  y += 36 * u;
  for (const auto& a : all) {
    const double percent = std::clamp(a.percent, 0.0, 100.0);
    const bool complete = percent >= 100.0;
    auto row = TSView::create({0, y, w, 70 * u});
    row->setName("AchievementRow");
    auto title = text(a.title, {8 * u, 0, w * 0.72f, 22 * u}, 15 * u, TSUIStyle::text());
    title->setFontName(TSUIStyle::mediumFont());
    row->addSubview(title);
    char pct[16];
    std::snprintf(pct, sizeof pct, "%d%%", static_cast<int>(percent));
    row->addSubview(text(complete ? "Done" : pct, {w * 0.72f, 0, w * 0.28f - 8 * u, 22 * u}, 14 * u,
                         complete ? TSUIStyle::accent() : TSUIStyle::secondaryText(),
                         TSTextAlignmentRight));
    auto description = text(a.description, {8 * u, 22 * u, w - 16 * u, 32 * u}, 12.5f * u,
                            TSUIStyle::secondaryText());
    description->setMultiline(true);
    row->addSubview(description);
    auto track = TSView::create({8 * u, 58 * u, w - 16 * u, 4 * u});
    track->setBackgroundColor({0.9f, 0.91f, 0.93f, 1});
    track->setCornerRadius(2 * u);
    if (percent > 0) {
      auto fill = TSView::create({0, 0, (w - 16 * u) * static_cast<float>(percent / 100.0), 4 * u});
      fill->setBackgroundColor(TSUIStyle::accent());
      fill->setCornerRadius(2 * u);
      track->addSubview(fill);
    }
    row->addSubview(track);
    rows.addSubview(row);
    y += 74 * u;
  }
  if (all.empty()) {
    rows.addSubview(text("Achievements appear as you play", {0, y, w, 30 * u}, 15 * u,
                         TSUIStyle::secondaryText(), TSTextAlignmentCenter));
    y += 30 * u;
  }
  list.setContentHeight(y);
}

}  // namespace

void TSServiceScreens::presentLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen> screen) {
  auto stack = window_.lock();
  if (!stack || !screen) return;
  auto sheet = TSSheetView::create(*stack, "Leaderboard", 420, "", "Done");
  const float u = sheet->unit();
  const float w = sheet->contentView()->size().width;

  // The tabs: a segmented row.
  auto tabs = TSView::create({16 * u, 12 * u, w - 32 * u, 34 * u});
  tabs->setBackgroundColor(TSUIStyle::field());
  tabs->setCornerRadius(9 * u);
  tabs->setName("Tabs");
  const float tabWidth = tabs->size().width / 3;
  std::weak_ptr<TSServiceScreens> self = weak_from_this();
  std::weak_ptr<TSSheetView> weakSheet = sheet;
  for (int i = 0; i < 3; ++i) {
    auto b = TSButton::create(
        {static_cast<float>(i) * tabWidth + 2 * u, 2 * u, tabWidth - 4 * u, 30 * u});
    b->setTitle(kTabTitles[i]);
    b->setTitleFont(TSUIStyle::mediumFont(), 13 * u);
    b->setCornerRadius(7 * u);
    b->setName(std::string("Tab:") + kTabTitles[i]);
    b->setTapAction([self, weakSheet, screen, i] {
      auto s = self.lock();
      auto sh = weakSheet.lock();
      if (!s || !sh) return;
      screen->setViewState(i);
      s->fillLeaderboard(sh, screen);
    });
    tabs->addSubview(b);
  }
  sheet->contentView()->addSubview(tabs);
  const float listTop = 60 * u;
  auto list = TSScrollView::create(
      {16 * u, listTop, w - 32 * u, sheet->contentView()->size().height - listTop - 12 * u});
  list->setName("List");
  sheet->contentView()->addSubview(list);

  sheet->setAction([screen] { screen->finish(); });
  leaderboard_ = screen;
  leaderboardSheet_ = sheet;
  fillLeaderboard(sheet, screen);
  show(sheet);
}

void TSServiceScreens::fillLeaderboard(const std::shared_ptr<TSSheetView>& sheet,
                                       const std::shared_ptr<TSLeaderboardScreen>& screen) {
  const float u = sheet->unit();
  const int tab = std::clamp(screen->viewState(), 0, 2);  // the default view is the leaderboard
  auto tabs = sheet->contentView()->viewWithName("Tabs");
  for (int i = 0; i < 3 && tabs; ++i) {
    auto b =
        std::static_pointer_cast<TSButton>(tabs->viewWithName(std::string("Tab:") + kTabTitles[i]));
    b->setBackgroundColor(i == tab ? TSColor::white() : TSColor::clear());
    b->setTitleColor(i == tab ? TSUIStyle::text() : TSUIStyle::secondaryText());
  }
  auto list = std::dynamic_pointer_cast<TSScrollView>(sheet->contentView()->viewWithName("List"));
  if (!list) return;
  // Each tab starts at its top.
  auto clear = [](TSScrollView& l) {
    auto& rows = *l.contentView();
    while (!rows.subviews().empty()) rows.subviews().back()->removeFromSuperview();
    l.setContentHeight(0);
  };
  clear(*list);
  list->contentView()->addSubview(text("Loading\xE2\x80\xA6", {0, 0, list->size().width, 30 * u},
                                       15 * u, TSUIStyle::secondaryText(), TSTextAlignmentCenter));
  auto service = screen->service();
  std::weak_ptr<TSScrollView> weakList = list;
  // An answer for a tab that is no longer showing is dropped.
  auto stillShowing = [screen, tab] { return std::clamp(screen->viewState(), 0, 2) == tab; };
  if (tab == 0 && service) {
    service->loadFriendScores(screen->leaderboardID(),
                              [weakList, u, stillShowing, clear](
                                  TSLeaderboardPage page, std::optional<TSServiceError> error) {
                                auto l = weakList.lock();
                                if (!l || !stillShowing()) return;
                                clear(*l);
                                if (error) page = {};
                                showScores(*l, u, page);
                              });
  } else if (tab == 1 && service) {
    // The service's titles first, then the player's progress on them.
    std::weak_ptr<TSOnlineService> weakService = service;
    service->loadAchievementDescriptions(
        [weakList, weakService, u, stillShowing, clear](
            std::vector<TSAchievementDescription> described, std::optional<TSServiceError> error) {
          auto owner = weakService.lock();
          if (!owner || !weakList.lock() || !stillShowing()) return;
          if (error) described.clear();
          owner->loadAchievements([weakList, u, stillShowing, clear, described](
                                      std::vector<TSServiceAchievement> progress,
                                      std::optional<TSServiceError> loadError) {
            auto l = weakList.lock();
            if (!l || !stillShowing()) return;
            clear(*l);
            if (loadError) progress.clear();
            showAchievements(*l, u, achievementRows(described, progress));
          });
        });
  } else {
    clear(*list);
    auto note = TSLabel::create({0, 0, list->size().width, 90 * u},
                                "Challenge your friends to beat your best score with the trophy "
                                "button of the main menu.");
    note->setMultiline(true);
    note->setFontSize(15 * u);
    note->setTextColor(TSUIStyle::secondaryText());
    list->contentView()->addSubview(note);
    list->setContentHeight(90 * u);
  }
}

void TSServiceScreens::dismissLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen>) {
  if (leaderboardSheet_) leaderboardSheet_->dismiss();
  leaderboardSheet_.reset();
  leaderboard_.reset();
}
