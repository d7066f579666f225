// The leaderboard sheet's friends tab: the player's own friend code, adding a friend by theirs,
// the friends with a remove button each, and a line telling how the last request went.
#include <algorithm>

#include "app/leaderboard_tabs.h"
#include "platform/ui/screen_stack.h"
#include "platform/ui/style.h"
#include "platform/ui/text_field.h"

namespace {

// What a failed add says; the player the code names is known when they were friends already.
std::string addProblem(const TSServiceError& error, const std::optional<TSFriend>& player,
                       const std::string& typed) {
  switch (error.code) {
    case TSServiceErrorMalformedFriendCode:
      return "A friend code is 8 letters and digits";
    case TSServiceErrorUnknownFriendCode:
      return "No player has the code " + typed;
    case TSServiceErrorOwnFriendCode:
      return "That is your own friend code";
    // The parentheses are needed: + binds tighter than ?:, so without them the ending would be
    // added to "That player" alone.
    case TSServiceErrorAlreadyFriends:
      return (player && !player->alias.empty() ? player->alias : "That player") +
             " is already your friend";
    default:
      return TSServiceProblem(error);
  }
}

// The tab's views and what its buttons do. Its buttons and its pending loads hold it; it holds
// the views weakly, so an answer after the tab was left finds nothing to change.
class FriendsPanel : public std::enable_shared_from_this<FriendsPanel> {
 public:
  FriendsPanel(float unit, std::weak_ptr<TSOnlineService> service)
      : u_(unit), service_(std::move(service)) {}

  // TSFillFriendsTab() sets these once the views exist. The field stays unset when the service
  // gives no friend code, and add() then returns at once.
  std::weak_ptr<TSTextField> field;
  std::weak_ptr<TSLabel> message;
  std::weak_ptr<TSScrollView> list;
  bool hasCodes = false;

  void reload() {
    auto service = service_.lock();
    if (!service) return;
    // The load holds the panel strongly on purpose. Without friend codes there is no field or Add
    // button to hold it, so until the answer comes this capture is all that keeps the panel alive
    // once TSFillFriendsTab() has returned.
    service->loadFriends([self = shared_from_this()](const std::vector<TSFriend>& friends,
                                                     const std::optional<TSServiceError>& error) {
      self->showFriends(friends, error);
    });
  }

  // Both the Add button and the Return key of the field come here. The text is trimmed first, so a
  // field of blanks counts as empty and sends no request.
  void add() {
    auto f = field.lock();
    auto service = service_.lock();
    if (!f || !service) return;
    const std::string typed = TSTrimmedText(f->text());
    if (typed.empty()) {
      say("Type your friend's code first", false);
      return;
    }
    say("Adding\xE2\x80\xA6", true);
    // Unlike a load, a pending add or remove holds the panel weakly, so its answer is dropped when
    // the panel is gone.
    std::weak_ptr<FriendsPanel> self = weak_from_this();
    service->addFriend(typed, [self, typed](std::optional<TSFriend> player,
                                            const std::optional<TSServiceError>& error) {
      auto s = self.lock();
      if (!s) return;
      if (error) {
        s->say(addProblem(*error, player, typed), false);
        return;
      }
      s->say((player && !player->alias.empty() ? player->alias : typed) + " is now your friend",
             true);
      // The box is emptied only on success; after an error the typed code stays there to be
      // corrected.
      if (auto box = s->field.lock()) box->setText("");
      s->reload();
    });
  }

  void remove(const TSFriend& player) {
    auto service = service_.lock();
    if (!service) return;
    std::weak_ptr<FriendsPanel> self = weak_from_this();
    // The player is captured by value, since the answer may come after the row and its button,
    // whose action holds the original, have been cleared from the list.
    service->removeFriend(player, [self, player](const std::optional<TSServiceError>& error) {
      auto s = self.lock();
      if (!s) return;
      if (error) {
        s->say(TSServiceProblem(*error), false);
        return;
      }
      s->say(player.alias + " is no longer your friend", true);
      s->reload();
    });
  }

 private:
  void say(const std::string& text, bool good) {
    auto m = message.lock();
    if (!m) return;
    m->setText(text);
    m->setTextColor(good ? TSUIStyle::accent() : TSUIStyle::warning());
  }

  // Handles the answer in order: an error, then an empty list, each shown as a note, and only then
  // the rows.
  void showFriends(const std::vector<TSFriend>& friends,
                   const std::optional<TSServiceError>& error) {
    auto l = list.lock();
    if (!l) return;
    if (error) {
      TSShowListNote(*l, u_, TSServiceProblem(*error));
      return;
    }
    if (friends.empty()) {
      TSShowListNote(*l, u_,
                     hasCodes ? "No friends yet: share your code" : "No friends on this machine");
      return;
    }
    // Every reload lays the rows out again from y = 0, so the old ones must go first.
    TSClearList(*l);
    const float w = l->size().width;
    float y = 0;
    auto self = shared_from_this();
    for (const auto& player : friends) {
      auto row = TSView::create({0, y, w, 40 * u_});
      row->setName("FriendRow");
      const std::string name = player.alias.empty() ? player.playerID : player.alias;
      // From the right: Remove, the code beside it (room for eight of the widest letters),
      // and the name, shortened, in what is left.
      const float removeX = w - 84 * u_;
      // With u_ = 1 and w = 328, removeX is 244 and codeX 154: the name spans 8 to 148, the code
      // 160 - 6 = 154 to 238 and the button 244 to 324. A change to one width has to be carried
      // into the others.
      const float codeX = removeX - 90 * u_;
      auto nameLabel =
          TSSheetText(name, {8 * u_, 0, codeX - 14 * u_, 40 * u_}, 16 * u_, TSUIStyle::text());
      nameLabel->setShortensToFit(true);
      row->addSubview(nameLabel);
      if (!player.friendCode.empty())
        row->addSubview(TSSheetText(player.friendCode, {codeX, 0, 84 * u_, 40 * u_}, 13 * u_,
                                    TSUIStyle::secondaryText(), TSTextAlignmentRight));
      auto remove = TSButton::create({removeX, 5 * u_, 80 * u_, 30 * u_});
      remove->setTitle("Remove");
      remove->setTitleFont(TSUIStyle::mediumFont(), 13 * u_);
      remove->setTitleColor(TSUIStyle::warning());
      remove->setBackgroundColor(TSUIStyle::field());
      remove->setCornerRadius(8 * u_);
      remove->setName("Remove:" + name);
      // The button owns a strong reference to the panel and its own copy of the friend, because
      // the vector belongs to the caller. The panel points back at the list weakly, so no ring
      // forms.
      remove->setTapAction([self, player] { self->remove(player); });
      row->addSubview(remove);
      l->contentView()->addSubview(row);
      y += 44 * u_;
    }
    auto note = TSSheetText(
        "Challenge them to beat your best with the trophy button of the main menu",
        {0, y + 4 * u_, w, 36 * u_}, 12.5f * u_, TSUIStyle::secondaryText(), TSTextAlignmentCenter);
    note->setMultiline(true);
    l->contentView()->addSubview(note);
    // The height covers the note as well: three friends leave y at 132 units, the note spans 136
    // to 172, and the content ends at 176.
    l->setContentHeight(y + 44 * u_);
  }

  float u_;
  std::weak_ptr<TSOnlineService> service_;
};

}  // namespace

void TSFillFriendsTab(TSView& body, float u, TSScreenStack& stack,
                      const std::shared_ptr<TSOnlineService>& service) {
  const float w = body.size().width;
  // The panel has to be made as a shared_ptr, as its methods call shared_from_this() and
  // weak_from_this().
  auto panel = std::make_shared<FriendsPanel>(u, service);
  // A null service is treated like one without friend codes: the code is empty and the explanation
  // takes the place of the field.
  const std::string code = service ? service->friendCode() : std::string();
  panel->hasCodes = !code.empty();
  float y = 0;
  if (panel->hasCodes) {
    auto own = TSSheetText("Your friend code: " + code, {16 * u, y, w - 32 * u, 26 * u}, 16 * u,
                           TSUIStyle::text(), TSTextAlignmentCenter);
    own->setFontName(TSUIStyle::mediumFont());
    own->setName("FriendCode");
    body.addSubview(own);
    y += 34 * u;
    // With u = 1 and w = 360 the field spans 16 to 256 and the Add button 264 to 344, which leaves
    // 8 between them and 16 at each side.
    auto field = TSTextField::create({16 * u, y, w - 120 * u, 42 * u}, stack);
    field->setPlaceholder("Friend's code");
    field->setFontSize(17 * u);
    field->setMaxLength(16);
    field->setName("FriendCodeField");
    field->setReturnAction([panel] { panel->add(); });
    body.addSubview(field);
    auto add = TSButton::create({w - 96 * u, y, 80 * u, 42 * u});
    add->setTitle("Add");
    add->setTitleFont(TSUIStyle::mediumFont(), 16 * u);
    add->setTitleColor(TSColor::white());
    add->setBackgroundColor(TSUIStyle::accent());
    add->setCornerRadius(10 * u);
    add->setName("AddFriend");
    add->setTapAction([panel] { panel->add(); });
    body.addSubview(add);
    panel->field = field;
    field->focus();
    y += 48 * u;
  } else {
    auto none = TSSheetText(
        "Friend codes need an online server: this service has only this machine's players",
        {16 * u, y, w - 32 * u, 44 * u}, 14 * u, TSUIStyle::secondaryText(), TSTextAlignmentCenter);
    none->setMultiline(true);
    none->setName("FriendCode");
    body.addSubview(none);
    y += 48 * u;
  }
  auto message = TSSheetText("", {16 * u, y, w - 32 * u, 22 * u}, 13 * u,
                             TSUIStyle::secondaryText(), TSTextAlignmentCenter);
  message->setName("FriendMessage");
  body.addSubview(message);
  panel->message = message;
  y += 28 * u;
  // The list takes the height that is left, less a margin of 12 units. Its top is at 110 units
  // below a code and field (34 + 48 + 28), or at 76 below the explanation (48 + 28).
  auto list = TSScrollView::create({16 * u, y, w - 32 * u, body.size().height - y - 12 * u});
  list->setName("FriendList");
  body.addSubview(list);
  panel->list = list;
  // The note goes up before the load starts, and panel->list is set before both. Were the service
  // to answer within the call, a later note would replace the rows, and an unset list would make
  // showFriends() drop the answer.
  TSShowListNote(*list, u, "Loading\xE2\x80\xA6");
  panel->reload();
}
