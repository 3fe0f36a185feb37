// The self-pipe way of handling Unix signals in a Qt program: the handler may only call
// async-signal-safe functions, so it writes one byte and returns.
#include "window/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <iterator>

namespace window {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

int signal_sockets[2] = {-1, -1};  // the handler writes into [0], the event loop reads [1]

extern "C" void WriteSignalByte(int signal_number) {
  const int saved_errno = errno;
  const char byte = static_cast<char>(signal_number);
  // A full socket already has a byte waiting: dropping this one loses nothing.
  [[maybe_unused]] const ssize_t written = ::write(signal_sockets[0], &byte, 1);
  errno = saved_errno;
}

// What each signal did before: a signal ignored when the program started (SIGHUP under
// nohup, SIGINT for a job a script started in the background) stays ignored.
struct sigaction previous_actions[std::size(kQuitSignals)];

void InstallHandlers() {
  struct sigaction action = {};
  action.sa_handler = WriteSignalByte;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
    sigaction(kQuitSignals[i], nullptr, &previous_actions[i]);
    if (previous_actions[i].sa_handler != SIG_IGN) sigaction(kQuitSignals[i], &action, nullptr);
  }
}

void RestoreHandlers() {
  for (size_t i = 0; i < std::size(kQuitSignals); ++i) {
    sigaction(kQuitSignals[i], &previous_actions[i], nullptr);
  }
}

}  // namespace

QuitSignals::QuitSignals(std::function<void()> on_signal, QObject* parent)
    : QObject(parent), on_signal_(std::move(on_signal)) {
  if (signal_sockets[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signal_sockets) != 0) {
    signal_sockets[0] = signal_sockets[1] = -1;
    return;
  }
  notifier_ = new QSocketNotifier(signal_sockets[1], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::OnReadable);
  InstallHandlers();
}

QuitSignals::~QuitSignals() {
  if (notifier_ == nullptr) return;
  RestoreHandlers();
  delete notifier_;
  ::close(signal_sockets[0]);
  ::close(signal_sockets[1]);
  signal_sockets[0] = signal_sockets[1] = -1;
}

void QuitSignals::OnReadable() {
  char bytes[16];
  while (::read(signal_sockets[1], bytes, sizeof bytes) > 0) {
  }
  on_signal_();
}

}  // namespace window
