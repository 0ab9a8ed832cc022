#pragma once

#include <QObject>

class QSocketNotifier;

namespace morvane {

// SIGTERM, SIGHUP and SIGINT (shutdown, logout, Ctrl+C) reach the event loop
// as endRequested() instead of killing the process, so the launcher can end
// through its close sequence and keep its settings. POSIX only; one at a time.
class EndSignals : public QObject {
    Q_OBJECT
  public:
    explicit EndSignals(QObject* parent = nullptr);
    ~EndSignals() override;
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // False when the signals could not be caught; they then end the process as before.
    bool installed() const { return notifier_ != nullptr; }

  signals:
    void endRequested();

  private:
    void drain();

    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace morvane
