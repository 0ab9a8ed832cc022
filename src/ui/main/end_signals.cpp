#include "main/end_signals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace morvane {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 while nobody listens.
std::atomic<int> wakeFd{-1};
static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

void onSignal(int signo) {
    // Only async-signal-safe work here: one byte into the pipe wakes the
    // event loop, which does the rest. A full pipe already holds a wake-up.
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t written = ::write(wakeFd.load(), &byte, 1);
    errno = saved;
}

} // namespace

EndSignals::EndSignals(QObject* parent) : QObject(parent) {
    if (wakeFd.load() != -1) return;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;
    readFd_ = fds[0];
    wakeFd.store(fds[1]);

    struct sigaction action = {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signo : kSignals) {
        // A signal ignored at start stays ignored: started through nohup, or in
        // the background of a shell, the launcher is not meant to end by it.
        struct sigaction old = {};
        if (::sigaction(signo, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
        ::sigaction(signo, &action, nullptr);
    }
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

EndSignals::~EndSignals() {
    if (readFd_ == -1) return;
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signo : kSignals) {
        struct sigaction current = {};
        if (::sigaction(signo, nullptr, &current) == 0 && current.sa_handler == &onSignal)
            ::sigaction(signo, &action, nullptr);
    }
    delete notifier_;
    ::close(wakeFd.exchange(-1));
    ::close(readFd_);
}

void EndSignals::drain() {
    unsigned char bytes[64];
    while (::read(readFd_, bytes, sizeof bytes) > 0) {
    }
    emit endRequested();
}

} // namespace morvane
