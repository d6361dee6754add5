// Owns the program's station services for the main window's life: the rig client and the
// desktop notifier, registered for the pages, and the status line that tells their news.
#pragma once

#include <QObject>
#include <memory>

class QLabel;
class QMainWindow;

namespace station {

class RigClient;
class DesktopNotifier;

class StationServices : public QObject {
    Q_OBJECT
public:
    explicit StationServices(QMainWindow* window);
    ~StationServices() override;

    // Reads the stored settings again and applies them (after the settings dialog's OK).
    void Reload();
    RigClient* Rig() const { return rig_.get(); }
    DesktopNotifier* Notifier() const { return notifier_.get(); }

private:
    void ShowStatus(const QString& text);
    void ShowFrequency(qint64 hz);

    QMainWindow* window_;
    QLabel* frequency_ = nullptr;
    std::unique_ptr<RigClient> rig_;
    std::unique_ptr<DesktopNotifier> notifier_;
};

}  // namespace station
