// The settings store: a persistent key-value store of settings values, one per process.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/value.h"

/// A persistent key-value store. Readers never fail: a missing key or a value of the wrong
/// kind gives the reader's default.
class TSSettingsStore {
 public:
  virtual ~TSSettingsStore() = default;

  /// The value stored under a key, or nothing.
  virtual std::optional<TSValue> objectForKey(const std::string& key) const = 0;
  /// Stores a value under a key (in memory until `synchronize`); storing no value removes it.
  virtual void setObject(const std::string& key, TSValue value) = 0;
  /// Removes a key; removing a missing key does nothing.
  virtual void removeObjectForKey(const std::string& key) = 0;
  /// Writes the store to disk now, or once at the end of the open batch; false when the write
  /// failed (the old file is kept).
  bool synchronize();
  /// Holds every flush until the matching `endBatch`, so that changes that belong together
  /// reach the disk in one write or not at all. Batches nest.
  void beginBatch();
  /// Ends a batch; the outermost one writes once if any flush was asked inside it. False when
  /// that write failed.
  bool endBatch();
  /// Called when writing starts failing (false) and when it works again after a failure (true).
  void setWriteWatcher(std::function<void(bool works)> watcher) { watcher_ = std::move(watcher); }
  /// Whether the last write worked; true before any.
  bool lastWriteSucceeded() const { return lastWriteSucceeded_; }

  /// The bool under a key (a number counts as "not zero"); false when missing or not readable.
  bool boolForKey(const std::string& key) const;
  /// The integer under a key (a real is truncated); 0 when missing or not readable.
  int64_t integerForKey(const std::string& key) const;
  /// The number under a key; 0 when missing or not readable.
  double doubleForKey(const std::string& key) const;
  /// The text under a key; nothing when missing or not a text.
  std::optional<std::string> stringForKey(const std::string& key) const;

  /// The process-wide store; an in-memory store until the program sets one.
  static TSSettingsStore& standard();
  /// The process-wide store itself (the application's default context holds it).
  static std::shared_ptr<TSSettingsStore> installed();
  /// Replaces the process-wide store (the program at start-up, tests).
  static void setStandard(std::shared_ptr<TSSettingsStore> store);

 protected:
  /// Writes the whole store now; false when the write failed.
  virtual bool write() = 0;

 private:
  int batchDepth_ = 0;
  bool flushPending_ = false;
  bool lastWriteSucceeded_ = true;
  std::function<void(bool)> watcher_;
};

/// A batch of the store's flushes for as long as it lives: one write at its end.
class TSSettingsBatch {
 public:
  explicit TSSettingsBatch(TSSettingsStore& store) : store_(store) { store_.beginBatch(); }
  ~TSSettingsBatch() { store_.endBatch(); }
  TSSettingsBatch(const TSSettingsBatch&) = delete;
  TSSettingsBatch& operator=(const TSSettingsBatch&) = delete;

 private:
  TSSettingsStore& store_;
};

/// A store that lives in memory only: for tests and the simulator.
class TSMemorySettingsStore : public TSSettingsStore {
 public:
  std::optional<TSValue> objectForKey(const std::string& key) const override;
  void setObject(const std::string& key, TSValue value) override;
  void removeObjectForKey(const std::string& key) override;
  /// Makes later flushes report a failed write (tests of the callers' fallbacks).
  void setSynchronizeFails(bool fails) { synchronizeFails_ = fails; }
  /// How many writes the flushes made (a batch makes one).
  int synchronizeCount() const { return synchronizeCount_; }
  /// Every key and value held.
  const std::map<std::string, TSValue>& values() const { return values_; }

 protected:
  /// Counts the write and answers as `setSynchronizeFails` says.
  bool write() override;

 private:
  std::map<std::string, TSValue> values_;
  bool synchronizeFails_ = false;
  int synchronizeCount_ = 0;
};
