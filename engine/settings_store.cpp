// The process-wide settings store, the typed readers every store shares, and the in-memory store.
#include "engine/settings_store.h"

namespace {

// Holds the process-wide store, in memory until another is set, and builds the typed readers on
// objectForKey(). Saving goes through synchronize(), which calls the store's own write() at once
// or, inside a batch, leaves it to the outermost endBatch().
std::shared_ptr<TSSettingsStore>& standardSlot() {
  static std::shared_ptr<TSSettingsStore> store = std::make_shared<TSMemorySettingsStore>();
  return store;
}

}  // namespace

std::shared_ptr<TSSettingsStore> TSSettingsStore::installed() {
  return standardSlot();
}

bool TSSettingsStore::boolForKey(const std::string& key) const {
  auto value = objectForKey(key);
  return value ? value->boolValue() : false;
}

int64_t TSSettingsStore::integerForKey(const std::string& key) const {
  auto value = objectForKey(key);
  return value ? value->integerValue() : 0;
}

double TSSettingsStore::doubleForKey(const std::string& key) const {
  auto value = objectForKey(key);
  return value ? value->doubleValue() : 0;
}

std::optional<std::string> TSSettingsStore::stringForKey(const std::string& key) const {
  auto value = objectForKey(key);
  // Unlike the number readers, this tells a missing or non-text value apart from an empty text.
  if (!value || !value->isText()) return std::nullopt;
  return value->textValue();
}

bool TSSettingsStore::synchronize() {
  if (batchDepth_ > 0) {
    // Nothing is written yet, so true here only means the flush is noted.
    flushPending_ = true;
    return true;
  }
  const bool works = write();
  // The watcher hears changes only: results true, false, false, true after a success call it
  // twice.
  if (works != lastWriteSucceeded_) {
    lastWriteSucceeded_ = works;
    if (watcher_) watcher_(works);
  }
  return works;
}

void TSSettingsStore::beginBatch() {
  ++batchDepth_;
}

bool TSSettingsStore::endBatch() {
  // An unmatched call stops at the first test, so the depth never drops below 0. With two nested
  // batches, the first end takes 2 to 1 and returns the last known result; the second reaches 0
  // and writes if a flush is pending.
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !flushPending_) return lastWriteSucceeded_;
  flushPending_ = false;
  return synchronize();
}

TSSettingsStore& TSSettingsStore::standard() {
  return *standardSlot();
}

void TSSettingsStore::setStandard(std::shared_ptr<TSSettingsStore> store) {
  standardSlot() = store ? std::move(store) : std::make_shared<TSMemorySettingsStore>();
}

std::optional<TSValue> TSMemorySettingsStore::objectForKey(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void TSMemorySettingsStore::setObject(const std::string& key, TSValue value) {
  if (value.isNone()) {
    values_.erase(key);
  } else {
    values_[key] = std::move(value);
  }
}

void TSMemorySettingsStore::removeObjectForKey(const std::string& key) {
  values_.erase(key);
}

bool TSMemorySettingsStore::write() {
  // Failed writes count too; calls held back by a batch do not.
  ++synchronizeCount_;
  return !synchronizeFails_;
}
