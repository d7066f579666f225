// The high score in memory: the singleton, sign-in at start, raising and resetting the score,
// the delegates told about both.
#include "services/scores_manager.h"

#include <algorithm>
#include <utility>

#include "services/shared_instance.h"

std::shared_ptr<TSScoresManager> TSScoresManager::sharedManager() {
  // The screens' instance keeps the store the program installed at start.
  return TSSharedInstance<TSScoresManager>::get(
      [] { return std::make_shared<TSScoresManager>(TSSettingsStore::installed()); });
}

void TSScoresManager::resetSharedManager() {
  TSSharedInstance<TSScoresManager>::reset();
}

// Without a store the records are kept in memory only.
TSScoresManager::TSScoresManager(std::shared_ptr<TSSettingsStore> store)
    : store_(store ? std::move(store) : std::make_shared<TSMemorySettingsStore>()) {}

TSSettingsStore& TSScoresManager::store() const {
  return *store_;
}

void TSScoresManager::setOnlineService(std::shared_ptr<TSOnlineService> service) {
  service_ = std::move(service);
}

std::optional<uint64_t> TSScoresManager::nextGameSeed() {
  return service_ ? service_->nextGameSeed() : std::nullopt;
}

void TSScoresManager::setServiceUI(std::shared_ptr<TSGameServiceUI> ui) {
  ui_ = std::move(ui);
}

void TSScoresManager::initialize() {
  if (service_) {
    // The service may call back long after a test dropped this manager.
    std::weak_ptr<TSScoresManager> weakSelf = weak_from_this();
    service_->setAuthenticateHandler([weakSelf](const std::shared_ptr<TSSignInScreen>& screen,
                                                const std::optional<TSServiceError>& error) {
      if (auto self = weakSelf.lock()) self->onAuthenticate(screen, error);
    });
  }
  initialized_ = true;
  cachedHiScore_ = readScoreFromDefaults();
}

void TSScoresManager::onAuthenticate(const std::shared_ptr<TSSignInScreen>& screen,
                                     const std::optional<TSServiceError>& error) {
  bool signedIn = !screen && !error;
  const bool cancelled = error && error->code == TSServiceErrorCancelled;
  signInDeclined_ = !screen && cancelled;
  signInFailed_ = !screen && error && !cancelled;
  if (screen && ui_) ui_->presentSignInScreen(screen);
  // A delegate may add or remove delegates while it is told.
  auto receivers = delegates_;
  for (const auto& delegate : receivers) delegate->gameCenterDidAuthenticate(signedIn);
  // What the player tapped before signing in now opens.
  const OnlineRequest request = screen ? OnlineRequest::None : std::exchange(afterSignIn_, {});
  // The player who signed in or tapped for the leaderboard hears once that it did not work;
  // the service's own retries later say nothing.
  if (signInFailed_ && ui_ && (playerWaiting_ || request != OnlineRequest::None))
    ui_->showAlert({"Sign In", "Offline: the service did not answer", {}});
  playerWaiting_ = screen != nullptr;
  if (!signedIn) return;
  if (request == OnlineRequest::Leaderboard) showGameCenter();
  if (request == OnlineRequest::Challenge) challengeForBestScore();
}

bool TSScoresManager::canAskToSignIn() const {
  return initialized_ && service_ && !service_->isAuthenticated() &&
         (signInDeclined_ || signInFailed_);
}

void TSScoresManager::askToSignIn(OnlineRequest then) {
  if (!canAskToSignIn()) return;
  // Set before the request, so that an answer arriving during the call finds it; a later tap
  // replaces an earlier one.
  afterSignIn_ = then;
  service_->requestSignIn();
}

bool TSScoresManager::isHiscore(uint32_t score) const {
  return score > hiScore();
}

void TSScoresManager::saveScore(uint32_t score) {
  if (!isHiscore(score)) return;
  // Changed before the delegates are told, so hiScore already gives them the new value. An equal
  // score never gets here.
  cachedHiScore_ = score;
  notifyHiscoreChanged();
}

void TSScoresManager::synchronize() {
  writeScoreToDefaults(cachedHiScore_);
  if (!service_) return;
  TSLeaderboardScore score;
  score.leaderboardID = kHighScoreLeaderboardID;
  score.value = static_cast<int64_t>(cachedHiScore_);
  // Reported whether or not the player is signed in; the outcome does not matter.
  service_->reportScore(score, [](const std::optional<TSServiceError>&) {});
}

void TSScoresManager::reset() {
  cachedHiScore_ = 0;
  notifyHiscoreChanged();
  writeScoreToDefaults(0);
}

void TSScoresManager::notifyHiscoreChanged() {
  // The copy keeps the loop valid and the receivers alive; a delegate removed during the round is
  // still told this once.
  auto receivers = delegates_;
  for (const auto& delegate : receivers) delegate->hiscoreDidChange(cachedHiScore_);
}

void TSScoresManager::addDelegate(std::shared_ptr<TSScoresManagerDelegate> delegate) {
  if (!delegate) return;
  // Compares pointers, so one object is told once however often it is added.
  if (std::find(delegates_.begin(), delegates_.end(), delegate) != delegates_.end()) return;
  delegates_.push_back(std::move(delegate));
}

void TSScoresManager::removeDelegate(const std::shared_ptr<TSScoresManagerDelegate>& delegate) {
  std::erase(delegates_, delegate);
}
