// TSServiceScreens: sign-in, challenge and compose sheets, and the alerts. The leaderboard
// sheet with its tabs is in leaderboard_sheet.cpp.
#include "app/service_screens.h"

#include "app/leaderboard_tabs.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/text_field.h"
#include "presentation/formatters.h"

namespace {

// Lays out the service sheets over the window's screen stack and joins their buttons to the screen
// objects handed in. A present call locks the weak window first and does nothing if the stack is
// gone; the finished sheet then goes through show, which records and presents it. The player's
// answer travels back as submit, send or cancel on the screen object, which the sheet's closures
// keep alive. Sign-in alone waits for the screen beneath to stop moving, and an alert bypasses
// show, so it never becomes the current sheet.
constexpr double kStillCheckSeconds = 0.05;
constexpr int kStillChecks = 100;  // gives up waiting after 5 s: a sheet late is better than none

// Searches depth first and stops at the first moving view, so a still container with one moving
// descendant counts as moving.
bool animating(const TSView& view) {
  if (view.hasAnimations()) return true;
  for (const auto& sub : view.subviews())
    if (animating(*sub)) return true;
  return false;
}

std::shared_ptr<TSLabel> caption(const std::string& text, TSViewRect frame, float size,
                                 TSColor color) {
  auto l = TSSheetText(text, frame, size, color, TSTextAlignmentCenter);
  l->setMultiline(true);
  return l;
}

}  // namespace

TSServiceScreens::TSServiceScreens(std::weak_ptr<TSScreenStack> window)
    : window_(std::move(window)) {}

// Only a weak reference is recorded, so currentSheet turns null by itself once the sheet's last
// owner lets go. It is set before present, so the sheet already counts as current while it is
// being presented.
void TSServiceScreens::show(const std::shared_ptr<TSSheetView>& sheet) {
  sheet_ = sheet;
  sheet->present();
}

// The sheet waits until the screen beneath has finished moving (the menu's first appearance),
// so it covers nothing the player has not seen yet.
void TSServiceScreens::presentSignInScreen(std::shared_ptr<TSSignInScreen> screen) {
  presentSignInWhenStill(screen, kStillChecks);
}

// Each check is a fresh call that looks up the window, the screen and the top screen again, since
// all of them may change during a wait. The count falls from 100 to 0, and at 0 the sheet is shown
// even over a moving screen.
void TSServiceScreens::presentSignInWhenStill(const std::shared_ptr<TSSignInScreen>& screen,
                                              int checksLeft) {
  auto stack = window_.lock();
  // A sign-in that finished during the wait ends the chain here, and no sheet appears.
  if (!stack || !screen || screen->isFinished()) return;
  auto top = stack->topScreen();
  if (top && checksLeft > 0 && animating(*top->view())) {
    // A waiting check must not keep this object alive, so it holds it weakly; the sign-in screen
    // is held strongly and lasts until the check has run.
    std::weak_ptr<TSServiceScreens> self = weak_from_this();
    stack->performAfterDelay(kStillCheckSeconds, [self, screen, checksLeft] {
      if (auto s = self.lock()) s->presentSignInWhenStill(screen, checksLeft - 1);
    });
    return;
  }
  showSignIn(screen);
}

void TSServiceScreens::showSignIn(const std::shared_ptr<TSSignInScreen>& screen) {
  auto stack = window_.lock();
  if (!stack) return;
  auto sheet = TSSheetView::create(*stack, "Sign In", 190, "Not now", "Sign In");
  // Positions and font sizes are multiplied by the sheet's unit. A left margin of 20 units and a
  // width of w less 40 units leave the same margin on the right.
  const float u = sheet->unit();
  const float w = sheet->contentView()->size().width;
  sheet->contentView()->addSubview(caption(screen->prompt(), {20 * u, 14 * u, w - 40 * u, 44 * u},
                                           15 * u, TSUIStyle::secondaryText()));
  auto field = TSTextField::create({20 * u, 70 * u, w - 40 * u, 46 * u}, *stack);
  field->setPlaceholder("Display name");
  field->setFontSize(18 * u);
  field->setMaxLength(24);
  field->setName("DisplayName");
  sheet->contentView()->addSubview(field);
  const std::string usual = "Your name shows on the leaderboard and in challenges.";
  auto note =
      caption(usual, {20 * u, 126 * u, w - 40 * u, 40 * u}, 13 * u, TSUIStyle::secondaryText());
  note->setName("SignInNote");
  sheet->contentView()->addSubview(note);
  // The closures below are stored in the sheet and its field. Strong references back to those
  // would make a cycle that keeps them alive for good, so they are weak.
  std::weak_ptr<TSSheetView> weakSheet = sheet;
  std::weak_ptr<TSTextField> weakField = field;
  std::weak_ptr<TSLabel> weakNote = note;
  // A warning lasts until the next key: then the usual note again, or word that typing met the
  // name's limit.
  field->setChangeAction([weakNote, usual](bool cut) {
    auto n = weakNote.lock();
    if (!n) return;
    // Text and colour are set together on every change, so the warning left by an empty submit is
    // cleared as well.
    n->setText(cut ? "That is as long as a name can be: the rest was left out." : usual);
    n->setTextColor(cut ? TSUIStyle::warning() : TSUIStyle::secondaryText());
  });
  // Shared by the Sign In button and the Return key, so both apply the same check. A field that no
  // longer exists gives an empty name and is treated like one left blank.
  auto submit = [screen, weakSheet, weakField, weakNote] {
    auto f = weakField.lock();
    const std::string name = f ? TSTrimmedText(f->text()) : std::string();
    if (name.empty()) {  // the sheet stays open and says why
      if (auto n = weakNote.lock()) {
        n->setText("Type a name first: it is how other players see you.");
        n->setTextColor(TSUIStyle::warning());
      }
      return;
    }
    // The sheet is told to go before the name is handed over, so whatever submit sets off starts
    // after this dismissal.
    if (auto s = weakSheet.lock()) s->dismiss();
    screen->submit(name);
  };
  sheet->setAction(submit);
  field->setReturnAction(submit);
  sheet->setCancelAction([screen, weakSheet] {
    if (auto s = weakSheet.lock()) s->dismiss();
    screen->cancel();
  });
  show(sheet);
  field->focus();
}

// Neither Send nor Cancel closes this sheet in its own closure; that is left to
// dismissChallengeScreen, which is why the sheet is also kept in challengeSheet_.
void TSServiceScreens::presentChallengeScreen(std::shared_ptr<TSChallengeScreen> screen) {
  auto stack = window_.lock();
  if (!stack || !screen) return;
  const TSChallenge& challenge = screen->challenge();
  const size_t friends = challenge.playerIDs.size();
  // At most five names get a row, and the height follows: 3 friends give 210 + 90 = 300, while 8
  // friends stop at 210 + 150 = 360.
  const float rows = static_cast<float>(std::min<size_t>(friends, 5));
  auto sheet = TSSheetView::create(*stack, "Challenge", 210 + rows * 30, "Cancel", "Send");
  const float u = sheet->unit();
  const float w = sheet->contentView()->size().width;
  auto content = sheet->contentView();

  // The value is clamped to 0..4294967295 before the cast, which would otherwise wrap: -1 would
  // show as 4294967295.
  auto score = TSLabel::create({20 * u, 12 * u, w - 40 * u, 40 * u},
                               TSFormattedScore(static_cast<uint32_t>(std::max<int64_t>(
                                   0, std::min<int64_t>(challenge.value, UINT32_MAX)))));
  score->setFontName(TSUIStyle::thinFont());
  score->setFontSize(34 * u);
  score->setTextColor(TSUIStyle::text());
  score->setName("ChallengeScore");
  content->addSubview(score);

  auto message = TSTextField::create({20 * u, 60 * u, w - 40 * u, 46 * u}, *stack);
  message->setText(challenge.message);
  message->setFontSize(16 * u);
  message->setMaxLength(140);
  message->setName("ChallengeMessage");
  content->addSubview(message);

  content->addSubview(
      caption(friends == 1 ? "To 1 friend" : "To " + std::to_string(friends) + " friends",
              {20 * u, 116 * u, w - 40 * u, 24 * u}, 13 * u, TSUIStyle::secondaryText()));
  // Rows start at 144 units and step by 30, so after five of them y is 294, where the line
  // counting the remaining friends goes.
  float y = 144 * u;
  const std::vector<std::string> names = screen->recipientNames();
  for (size_t i = 0; i < friends && i < 5; ++i) {
    auto row = TSLabel::create({20 * u, y, w - 40 * u, 28 * u}, "\xE2\x80\xA2  " + names[i]);
    row->setAlignment(TSTextAlignmentLeft);
    row->setFontSize(15 * u);
    row->setTextColor(TSUIStyle::text());
    content->addSubview(row);
    y += 30 * u;
  }
  if (friends > 5)
    content->addSubview(caption("and " + std::to_string(friends - 5) + " more",
                                {20 * u, y, w - 40 * u, 24 * u}, 13 * u,
                                TSUIStyle::secondaryText()));

  std::weak_ptr<TSTextField> weakMessage = message;
  sheet->setAction([screen, weakMessage] {
    // A vanished field sends no text at all, which differs from a message the player emptied: that
    // is sent as an empty string.
    auto m = weakMessage.lock();
    screen->send(m ? std::optional<std::string>(m->text()) : std::nullopt);
  });
  sheet->setCancelAction([screen] { screen->cancel(); });
  challengeSheet_ = sheet;
  show(sheet);
}

// The argument is not consulted: the challenge sheet presented last is the one dismissed. Clearing
// the pointer makes a second call do nothing.
void TSServiceScreens::dismissChallengeScreen(std::shared_ptr<TSChallengeScreen>) {
  if (challengeSheet_) challengeSheet_->dismiss();
  challengeSheet_.reset();
}

void TSServiceScreens::presentComposeSheet(std::shared_ptr<TSComposeSheet> compose) {
  auto stack = window_.lock();
  if (!stack || !compose) return;
  // Any network other than Twitter gets the Facebook title and the longer text limit.
  const bool twitter = compose->network() == TSSocialNetworkTwitter;
  auto sheet = TSSheetView::create(*stack, twitter ? "Twitter" : "Facebook", 230, "Cancel", "Post");
  const float u = sheet->unit();
  const float w = sheet->contentView()->size().width;
  auto text = TSTextField::create({16 * u, 14 * u, w - 32 * u, 130 * u}, *stack);
  text->setText(compose->text());
  text->setMultiline(true);
  text->setFontSize(16 * u);
  text->setMaxLength(twitter ? 280 : 2000);
  text->setName("ComposeText");
  sheet->contentView()->addSubview(text);
  // The link has a label of its own below the text, so the player cannot edit it, and its
  // characters do not count towards the field's limit.
  if (compose->url()) {
    auto link = TSLabel::create({16 * u, 154 * u, w - 32 * u, 30 * u}, *compose->url());
    link->setFontSize(14 * u);
    link->setTextColor(TSUIStyle::accent());
    link->setAlignment(TSTextAlignmentLeft);
    link->setShortensToFit(true);  // a watch link is longer than the sheet is wide
    link->setName("ComposeLink");
    sheet->contentView()->addSubview(link);
  }
  std::weak_ptr<TSSheetView> weakSheet = sheet;
  std::weak_ptr<TSTextField> weakText = text;
  // The text is read and sent while the sheet is still up, because the field may go away with the
  // sheet.
  sheet->setAction([compose, weakSheet, weakText] {
    auto t = weakText.lock();
    compose->send(t ? std::optional<std::string>(t->text()) : std::nullopt);
    if (auto s = weakSheet.lock()) s->dismiss();
  });
  sheet->setCancelAction([compose, weakSheet] {
    compose->cancel();
    if (auto s = weakSheet.lock()) s->dismiss();
  });
  show(sheet);
  text->focus();
}

void TSServiceScreens::showAlert(const TSAlert& alert) {
  auto stack = window_.lock();
  if (!stack) return;
  std::vector<TSAlertButton> buttons;
  // The buttons carry empty actions, so a choice reports nothing back to the service.
  for (const auto& title : alert.buttons) buttons.push_back({title, {}, false});
  // An alert that names no buttons still gets one, so the player has something to press.
  if (buttons.empty()) buttons.push_back({"OK", {}, true});
  TSAlertView::show(*stack, alert.title, alert.message, std::move(buttons));
}
