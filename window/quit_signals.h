// SIGTERM, SIGINT and SIGHUP end the program through its event loop, as closing the window
// does, so that the shut-down runs. The handler does nothing but write the signal's number
// into a socket pair; a notifier in the event loop reads it and calls on back.
#pragma once
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace window {

class QuitSignals : public QObject {
 public:
  // Installs the handlers (a signal ignored when the program started stays ignored);
  // on_signal runs in the event loop for each signal that arrives. One at a time: a second
  // one, while the first exists, installs nothing.
  explicit QuitSignals(std::function<void()> on_signal, QObject* parent = nullptr);
  ~QuitSignals() override;  // the signals do what they did before

  bool Installed() const { return notifier_ != nullptr; }

 private:
  void OnReadable();

  std::function<void()> on_signal_;
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace window
