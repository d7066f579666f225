// TSServiceScreens: the leaderboard sheet, with tabs for the scores (the friends', the top and
// those around the player, with the player's rank), the achievements and the friends.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/leaderboard_tabs.h"
#include "app/service_screens.h"
#include "app/watch_kept.h"
#include "engine/multiline_label_node.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "presentation/formatters.h"

namespace {

// Builds the leaderboard sheet and fills whichever of its tabs is chosen. The chosen tab and scope
// are kept in the TSLeaderboardScreen, not in the views: a tap stores its index there and then
// calls fillLeaderboard, which throws away the old body and builds a new one. A tab that loads
// puts up a note, asks the service and replaces the note when the answer comes. Callbacks hold the
// views weakly, so a late answer cannot write into a newer tab. The tab titles stand in the order
// of the indexes fillLeaderboard tests.
const std::vector<std::string> kTabTitles = {"Scores", "Achievements", "Friends"};
// The position of a title is cast straight to TSLeaderboardScope in fillScores, so this order has
// to match the enum's.
const std::vector<std::string> kScopeTitles = {"Friends", "Top", "Around me"};

// Scores arrive as signed 64-bit values but are formatted as 32-bit ones. A plain cast would wrap
// round: here -5 becomes 0 and 5000000000 becomes 4294967295.
uint32_t clampedScore(int64_t v) {
  return static_cast<uint32_t>(std::max<int64_t>(0, std::min<int64_t>(v, UINT32_MAX)));
}

// "TS_ACH_TEN_COMBOS" reads as "Ten combos".
std::string readableAchievement(std::string id) {
  // The longer prefix is tried first, because "TS_" also matches an achievement's name and would
  // leave "ACH" in the title.
  for (const char* prefix : {"TS_ACH_", "TS_"}) {
    if (id.rfind(prefix, 0) == 0) {
      id = id.substr(std::string(prefix).size());
      // One prefix at most is cut, so what follows it is kept even if it starts like a prefix too.
      break;
    }
  }
  // The first letter keeps its case and the rest go to lower case: "TEN_COMBOS" becomes "Ten
  // combos". The cast to unsigned char is needed because tolower is undefined for negative char
  // values.
  for (size_t i = 0; i < id.size(); ++i) {
    if (id[i] == '_')
      id[i] = ' ';
    else if (i > 0)
      id[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(id[i])));
  }
  return id;
}

// The line above the rows: the player's place among those the scope counts.
std::string rankLine(const TSLeaderboardPage& page, TSLeaderboardScope scope) {
  // A rank of zero or less means unranked. showScores makes the same test to style this line, so
  // the two must change together.
  if (!page.localPlayerScore || page.localPlayerScore->rank <= 0)
    return "Play a game to get on the board";
  // Among friends the rows themselves are the total. The other scopes use the service's count, or
  // the rows when it gives none: rank 3 with 25 rows and entries 0 reads "Your rank: #3 of 25".
  const bool friends = scope == TSLeaderboardScopeFriends || page.entries <= 0;
  const auto of = friends ? static_cast<int64_t>(page.scores.size()) : page.entries;
  // The fixed text takes 16 characters, an int at most 11 and a 64-bit number at most 20, so the
  // line fits with room to spare.
  char line[96];
  std::snprintf(line, sizeof line, "Your rank: #%d of %lld", page.localPlayerScore->rank,
                static_cast<long long>(of));
  return line;
}

// The last line serves any scope that is neither the friends' nor the top.
std::string emptyLine(TSLeaderboardScope scope) {
  if (scope == TSLeaderboardScopeFriends) return "No scores from you or your friends yet";
  if (scope == TSLeaderboardScopeTop) return "No scores yet";
  return "Nobody near you yet: play a game to get on the board";
}

// What a row whose game the service keeps offers: WATCH, and SHARE where the service has a
// page that plays it.
struct RowActions {
  std::function<void(const TSLeaderboardScore&)> watch;
  std::function<std::string(const TSLeaderboardScore&)> link;  ///< empty: nowhere to share
  std::function<void(const TSLeaderboardScore&, const std::string&)> share;
};

std::shared_ptr<TSButton> rowButton(float u, float x, const std::string& title,
                                    const std::string& name, const std::function<void()>& action) {
  auto button = TSButton::create({x, 5 * u, 50 * u, 26 * u});
  button->setTitle(title);
  button->setTitleFont(TSUIStyle::mediumFont(), 12 * u);
  button->setTitleColor(TSUIStyle::accent());
  button->setBackgroundColor(TSUIStyle::field());
  button->setCornerRadius(8 * u);
  button->setName(name);
  button->setTapAction(action);
  return button;
}

// Where a page's columns lie: the rank as wide as the page's widest (a board of millions has
// seven digits), the score beside a row's buttons as wide as the page's widest score, and the
// name in what is left.
struct ScoreColumns {
  float width = 0, rankWidth = 0, nameX = 0, scoreWidth = 0;
};

std::string rankTextOf(const TSLeaderboardPage& page, size_t i) {
  const int rank = page.scores[i].rank;
  return std::to_string(rank > 0 ? rank : static_cast<int>(i + 1));
}

ScoreColumns columnsOf(const TSLeaderboardPage& page, float u, float width) {
  const std::string rankFont = TSSheetText("", {}, 15 * u, TSUIStyle::text())->fontName();
  const std::string scoreFont = TSSheetText("", {}, 16 * u, TSUIStyle::text())->fontName();
  ScoreColumns c{width, 34 * u, 0, 40 * u};
  auto& measurer = TSTextMeasurer::shared();
  for (size_t i = 0; i < page.scores.size(); ++i) {
    c.rankWidth =
        std::max(c.rankWidth, measurer.widthOfText(rankTextOf(page, i), rankFont, 15 * u) + 4 * u);
    const std::string score = TSFormattedScore(clampedScore(page.scores[i].value));
    c.scoreWidth = std::max(c.scoreWidth, measurer.widthOfText(score, scoreFont, 16 * u) + 6 * u);
  }
  c.nameX = 12 * u + c.rankWidth;
  return c;
}

// One entry's row: rank, name, score, and WATCH and SHARE at its end when it has them. The
// player's own row is tinted and says "(you)".
std::shared_ptr<TSView> scoreRow(const TSLeaderboardScore& s, const std::string& rank, bool mine,
                                 float u, float y, const ScoreColumns& c,
                                 const RowActions& actions) {
  const float w = c.width;
  auto row = TSView::create({0, y, w, 36 * u});
  if (mine) {
    row->setBackgroundColor({0.01f, 0.66f, 1.0f, 0.12f});
    row->setCornerRadius(10 * u);
  }
  row->setName(mine ? "OwnScoreRow" : "ScoreRow");
  row->addSubview(
      TSSheetText(rank, {8 * u, 0, c.rankWidth, 36 * u}, 15 * u, TSUIStyle::secondaryText()));
  const bool watchable = s.hasRecording && actions.watch;
  const std::string link = watchable && actions.link ? actions.link(s) : std::string();
  const bool shareable = !link.empty() && actions.share;
  // The buttons sit at the row's end; the score ends before them and the name before it.
  const float buttons = (watchable ? 54 : 0) * u + (shareable ? 54 : 0) * u;
  const float scoreEnd = w - buttons - (buttons > 0 ? 6 : 10) * u;
  const float nameEnd = std::min(w * 0.55f, scoreEnd - c.scoreWidth);
  const std::string name = s.alias.empty() ? s.playerID : s.alias;
  const std::string you = " (you)";
  auto nameLabel = TSSheetText(mine ? name + you : name, {c.nameX, 0, nameEnd - c.nameX, 36 * u},
                               16 * u, TSUIStyle::text());
  nameLabel->setShortensToFit(true, mine ? you.size() : 0);
  row->addSubview(nameLabel);
  row->addSubview(TSSheetText(TSFormattedScore(clampedScore(s.value)),
                              {nameEnd, 0, scoreEnd - nameEnd, 36 * u}, 16 * u, TSUIStyle::text(),
                              TSTextAlignmentRight));
  float x = w - buttons;
  if (watchable) {
    row->addSubview(rowButton(u, x, "WATCH", "Watch:" + name, [a = actions.watch, s] { a(s); }));
    x += 54 * u;
  }
  if (shareable)
    row->addSubview(
        rowButton(u, x, "SHARE", "Share:" + name, [a = actions.share, s, link] { a(s, link); }));
  return row;
}

// The rows go into the scroller's content, which is then made as tall as they are.
void showScores(TSScrollView& list, float u, const TSLeaderboardPage& page,
                TSLeaderboardScope scope, const std::string& me, const RowActions& actions) {
  TSView& rows = *list.contentView();
  const float w = list.size().width;
  const bool ranked = page.localPlayerScore && page.localPlayerScore->rank > 0;
  auto header =
      TSSheetText(rankLine(page, scope), {0, 0, w, 30 * u}, ranked ? 16 * u : 15 * u,
                  ranked ? TSUIStyle::accent() : TSUIStyle::secondaryText(), TSTextAlignmentCenter);
  if (ranked) header->setFontName(TSUIStyle::mediumFont());
  header->setName("PlayerRank");
  rows.addSubview(header);
  float y = 38 * u;
  float ownRowMiddle = -1;
  const ScoreColumns columns = columnsOf(page, u, w);
  for (size_t i = 0; i < page.scores.size(); ++i) {
    const bool mine = page.scores[i].playerID == me;
    if (mine) ownRowMiddle = y + 18 * u;
    rows.addSubview(scoreRow(page.scores[i], rankTextOf(page, i), mine, u, y, columns, actions));
    y += 40 * u;
  }
  if (page.scores.empty()) {
    rows.addSubview(TSSheetText(emptyLine(scope), {0, y, w, 30 * u}, 15 * u,
                                TSUIStyle::secondaryText(), TSTextAlignmentCenter));
    y += 30 * u;
  }
  list.setContentHeight(y);
  // Around the player, the player's row is in the middle of the view.
  if (scope == TSLeaderboardScopeAround && ownRowMiddle >= 0)
    list.setContentOffset(ownRowMiddle - list.size().height / 2);
}

// One achievement as the tab lists it: the service's texts and the player's progress.
struct AchievementRow {
  // The identifier only matches progress to a description; the tab shows the other two.
  std::string identifier, title, description;
  // Kept as the service sent it; showAchievements limits it to 0..100 when drawing.
  double percent = 0;
};

// Every achievement the service describes, in its order, with the player's progress; progress
// of an achievement the service does not describe follows under a title made from its name.
std::vector<AchievementRow> achievementRows(const std::vector<TSAchievementDescription>& described,
                                            const std::vector<TSServiceAchievement>& progress) {
  std::vector<AchievementRow> rows;
  // Room for the case where no progress matches a description, so the vector never grows while it
  // is filled.
  rows.reserve(described.size() + progress.size());
  // Starting at 0 keeps achievements the player has not begun in the list.
  for (const auto& d : described) rows.push_back({d.identifier, d.title, d.description, 0});
  for (const auto& p : progress) {
    // The search also covers rows added by this loop, so an identifier that comes twice in the
    // progress still gets one row, with the later percentage.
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
  rows.addSubview(
      TSSheetText(std::to_string(done) + " of " + std::to_string(all.size()) + " completed",
                  {0, y, w, 28 * u}, 15 * u, TSUIStyle::accent(), TSTextAlignmentCenter));
  y += 36 * u;
  for (const auto& a : all) {
    const double percent = std::clamp(a.percent, 0.0, 100.0);
    const bool complete = percent >= 100.0;
    auto row = TSView::create({0, y, w, 70 * u});
    row->setName("AchievementRow");
    auto title = TSSheetText(a.title, {8 * u, 0, w * 0.72f, 22 * u}, 15 * u, TSUIStyle::text());
    title->setFontName(TSUIStyle::mediumFont());
    row->addSubview(title);
    char pct[16];
    // Rounded to the nearest whole per cent, and one short of the goal reads 99.
    std::snprintf(pct, sizeof pct, "%d%%", std::min(99, static_cast<int>(std::lround(percent))));
    row->addSubview(TSSheetText(complete ? "Done" : pct, {w * 0.72f, 0, w * 0.28f - 8 * u, 22 * u},
                                14 * u, complete ? TSUIStyle::accent() : TSUIStyle::secondaryText(),
                                TSTextAlignmentRight));
    auto description = TSSheetText(a.description, {8 * u, 22 * u, w - 16 * u, 32 * u}, 12.5f * u,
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
    rows.addSubview(TSSheetText("Achievements appear as you play", {0, y, w, 30 * u}, 15 * u,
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
  // The sheet owns the tabs and the tabs own this callback, so a strong pointer to the sheet in it
  // would be a cycle that keeps the sheet alive.
  std::weak_ptr<TSServiceScreens> self = weak_from_this();
  std::weak_ptr<TSSheetView> weakSheet = sheet;
  auto tabs = TSSegmentedRow(kTabTitles, "Tab:", {16 * u, 12 * u, w - 32 * u, 34 * u}, u,
                             [self, weakSheet, screen](int i) {
                               auto s = self.lock();
                               auto sh = weakSheet.lock();
                               if (!s || !sh) return;
                               // Stored before refilling, because fillLeaderboard reads the tab
                               // back from the screen.
                               screen->setViewState(i);
                               s->fillLeaderboard(sh, screen);
                             });
  tabs->setName("Tabs");
  sheet->contentView()->addSubview(tabs);

  // The action only tells the screen it is finished; the sheet is taken down in
  // dismissLeaderboardScreen.
  sheet->setAction([screen] { screen->finish(); });
  leaderboard_ = screen;
  leaderboardSheet_ = sheet;
  // Runs after the tabs are in the content, where it finds them by name to mark the right one. The
  // row marks its first button by itself, but the screen may ask for another tab.
  fillLeaderboard(sheet, screen);
  show(sheet);
}

namespace {

void fillScores(TSView& body, float u, const std::shared_ptr<TSLeaderboardScreen>& screen,
                const std::function<void()>& refill, const RowActions& actions) {
  const float w = body.size().width;
  const TSLeaderboardScope scope = screen->scope();
  auto scopes = TSSegmentedRow(kScopeTitles, "Scope:", {40 * u, 0, w - 80 * u, 28 * u}, u,
                               [screen, refill](int i) {
                                 screen->setScope(static_cast<TSLeaderboardScope>(i));
                                 refill();
                               });
  TSMarkSegment(*scopes, std::clamp(static_cast<int>(scope), 0, 2));
  body.addSubview(scopes);
  const float top = 38 * u;
  auto list = TSScrollView::create({16 * u, top, w - 32 * u, body.size().height - top - 12 * u});
  list->setName("List");
  body.addSubview(list);
  TSShowListNote(*list, u, "Loading\xE2\x80\xA6");
  auto service = screen->service();
  if (!service) return;
  const std::string me = service->localPlayer().playerID;
  std::weak_ptr<TSScrollView> weakList = list;
  service->loadScores(
      screen->leaderboardID(), scope,
      [weakList, u, scope, me, actions](const TSLeaderboardPage& page,
                                        const std::optional<TSServiceError>& error) {
        auto l = weakList.lock();  // gone when another tab or scope was chosen
        if (!l) return;
        TSClearList(*l);
        if (error)
          TSShowListNote(*l, u, TSServiceProblem(*error));
        else
          showScores(*l, u, page, scope, me, actions);
      });
}

// Loads in two steps, the second started from the first one's answer, so the list is drawn once
// with both parts in hand.
void fillAchievements(TSView& body, float u, const std::shared_ptr<TSOnlineService>& service) {
  auto list =
      TSScrollView::create({16 * u, 0, body.size().width - 32 * u, body.size().height - 12 * u});
  list->setName("List");
  body.addSubview(list);
  TSShowListNote(*list, u, "Loading\xE2\x80\xA6");
  if (!service) return;
  // The service's titles first, then the player's progress on them.
  std::weak_ptr<TSScrollView> weakList = list;
  // Weak, so that a callback waiting inside the service does not keep the service alive.
  std::weak_ptr<TSOnlineService> weakService = service;
  service->loadAchievementDescriptions(
      [weakList, weakService, u](std::vector<TSAchievementDescription> described,
                                 const std::optional<TSServiceError>& error) {
        auto owner = weakService.lock();
        // When the tab has gone there is no point in asking for the progress.
        if (!owner || !weakList.lock()) return;
        // A failure here is not shown. The progress is still loaded, and its rows get titles made
        // from their identifiers.
        if (error) described.clear();
        owner->loadAchievements(
            [weakList, u, described](std::vector<TSServiceAchievement> progress,
                                     const std::optional<TSServiceError>& loadError) {
              auto l = weakList.lock();
              if (!l) return;
              TSClearList(*l);
              // Without progress the described achievements are all listed at 0%. If both loads
              // fail, the list shows its empty line.
              if (loadError) progress.clear();
              showAchievements(*l, u, achievementRows(described, progress));
            });
      });
}

}  // namespace

// Each tab is built afresh in a body of its own, so an answer meant for a tab no longer
// showing finds its views gone and is dropped.
void TSServiceScreens::fillLeaderboard(const std::shared_ptr<TSSheetView>& sheet,
                                       const std::shared_ptr<TSLeaderboardScreen>& screen) {
  auto stack = window_.lock();
  if (!stack) return;
  const float u = sheet->unit();
  const int tab = std::clamp(screen->viewState(), 0, 2);  // the default view is the leaderboard
  auto content = sheet->contentView();
  if (auto tabs = content->viewWithName("Tabs")) TSMarkSegment(*tabs, tab);
  if (auto old = content->viewWithName("TabBody")) old->removeFromSuperview();
  const float top = 56 * u;
  auto body = TSView::create({0, top, content->size().width, content->size().height - top});
  body->setName("TabBody");
  content->addSubview(body);
  std::weak_ptr<TSServiceScreens> self = weak_from_this();
  std::weak_ptr<TSSheetView> weakSheet = sheet;
  auto refill = [self, weakSheet, screen] {
    auto s = self.lock();
    auto sh = weakSheet.lock();
    if (s && sh) s->fillLeaderboard(sh, screen);
  };
  // Watching closes the sheet and plays the entry's game in the replay view.
  std::weak_ptr<TSScreenStack> weakStack = stack;
  RowActions actions;
  actions.watch = [weakStack, screen](const TSLeaderboardScore& entry) {
    auto s = weakStack.lock();
    auto service = screen->service();
    if (!s || !service) return;
    screen->finish();
    TSWatchKeptRecording(weakStack, service, entry);
  };
  actions.link = [screen](const TSLeaderboardScore& entry) {
    auto service = screen->service();
    return service ? service->watchLink(entry.leaderboardID, entry.playerID) : std::string();
  };
  // Sharing leaves the sheet open: the post's sheet comes over it and goes back to it.
  actions.share = [weakStack, screen](const TSLeaderboardScore& entry, const std::string& link) {
    auto s = weakStack.lock();
    auto service = screen->service();
    if (!s || !service) return;
    TSShareKeptRecording(*s, entry, link, entry.playerID == service->localPlayer().playerID);
  };
  if (tab == 0)
    fillScores(*body, u, screen, refill, actions);
  else if (tab == 1)
    fillAchievements(*body, u, screen->service());
  else
    TSFillFriendsTab(*body, u, *stack, screen->service());
}

void TSServiceScreens::dismissLeaderboardScreen(std::shared_ptr<TSLeaderboardScreen>) {
  // The screen passed in is not looked at; whatever sheet is up is closed, and with none up this
  // does nothing but clear the members.
  if (leaderboardSheet_) leaderboardSheet_->dismiss();
  leaderboardSheet_.reset();
  leaderboard_.reset();
}
