// The self-pipe way of handling Unix signals in a Qt program: the handler may only call
// async-signal-safe functions, so it writes one byte and returns.
#include "window/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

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

void SetHandler(void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : kQuitSignals) sigaction(signal_number, &action, nullptr);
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
  SetHandler(WriteSignalByte);
}

QuitSignals::~QuitSignals() {
  if (notifier_ == nullptr) return;
  SetHandler(SIG_DFL);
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
