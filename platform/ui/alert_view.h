// TSAlertView: a modal card with a title, a message and one or more buttons over a dimmed
// window; a button closes the alert and then runs its handler.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/style.h"

class TSScreenStack;

/// One button of an alert.
struct TSAlertButton {
  std::string title;
  std::function<void()> handler;
  bool preferred = false;  ///< drawn as the filled, suggested choice
};

/// A modal alert; shown through a screen stack.
class TSAlertView : public TSView {
 public:
  /// Builds and shows an alert on the stack; returns it so tests can read and press it.
  static std::shared_ptr<TSAlertView> show(TSScreenStack& stack, std::string title,
                                           std::string message, std::vector<TSAlertButton> buttons);

  const std::string& title() const { return title_; }
  const std::string& message() const { return message_; }
  /// The alert's buttons, in the order given.
  const std::vector<std::shared_ptr<TSButton>>& buttons() const { return buttonViews_; }
  /// Closes the alert as its button of that title would; false when there is none.
  bool pressButton(const std::string& title);
  /// Escape: the only button, else the first one not suggested (the choice that commits to
  /// nothing).
  bool cancel() override;

 protected:
  TSAlertView() = default;

 private:
  void build(TSScreenStack& stack, std::vector<TSAlertButton> buttons);
  void close(const std::function<void()>& then);

  std::string title_, message_;
  std::vector<std::shared_ptr<TSButton>> buttonViews_;
  std::vector<bool> preferred_;
  TSScreenStack* stack_ = nullptr;
  bool closing_ = false;
};
