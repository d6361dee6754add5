// The Cluster page: the command line, the terminal view, the status icon and the
// conversation with the cluster.
#pragma once

#include <QPointer>
#include <QTimer>
#include <memory>

#include "platform/PropertyPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
#include "CIconWnd.h"
class ClusterSocket;

class CPageTelnet : public platform::CPropertyPage {
    Q_OBJECT
public:
    // Control and command ids of the page.
    enum : int {
        IDC_TERMINAL = 1000,
        IDC_COMMAND = 1002,
        IDC_SEND = 1003,
        IDC_FIND = 1005,
        IDC_FIND_TEXT = 1006,
        IDC_WHOLE_WORD = 1009,
        ID_WORD_WRAP = 32773,
        ID_OPTIONS = 32774,
        ID_CONNECT = 32777,
        ID_DISCONNECT = 32778,
        ID_OPEN_LOG = 32783,
        ID_SAVE_LOG = 32784,
        ID_CLEAR_BOOKMARKS = 32793,
        ID_CLEAR_TEXT = 32794,
        ID_CLUSTERS = 32795,
        ID_COLORS = 32796,
        ID_FONT = 32797,
        ID_BANDS = 32798,
        ID_RANGES = 32801,
        ID_ALERTS = 32802,
        ID_VOICE = 32805,
        ID_CUSTOM_ALERTS = 32806,
        ID_SAVE_SPOTS = 32807,
        ID_SAVE_ANNOUNCEMENTS = 32810,
        ID_AUTO_SCROLL = 32816,
        ID_CONNECT_INTERNET = 32831,
        ID_EDIT_FIND = 57636,
    };
    enum class Animation { Long, Receive, Send };

    explicit CPageTelnet(QWidget* parent = nullptr);
    ~CPageTelnet() override;

    // The exit sequence: stores the settings and asks when connected (unless `ask` is false).
    bool QueryExit(bool ask);

    bool IsConnected() const { return connected_; }
    bool WordWrap() const { return wordWrap_; }
    bool AutoScroll() const { return !disableTextScroll_; }
    bool FindMode() const { return findMode_; }
    // The Send button's measured size; 0 until the page has been laid out once.
    QSize ButtonSize() const { return buttonSize_; }
    CIconWnd* StatusIcon() const { return icon_; }
    ClusterSocket* Socket() const { return socket_.get(); }

    void StartAnimation(Animation kind);
    bool AnimationRunning() const { return animationRunning_; }

    QLineEdit* CommandLine() const { return command_; }
    QLineEdit* FindText() const { return findText_; }

protected:
    void OnCreatePage() override;
    void OnCommand(int id) override;
    void OnSize(int cx, int cy) override;
    std::intptr_t OnPageMessage(unsigned message, std::uintptr_t wParam,
                                std::intptr_t lParam) override;

private:
    void BuildCommandBar();
    void UpdateMenuState();
    void SetFindMode(bool on);
    void Disconnect();
    void NextAnimationFrame();
    void PlaceStatusIcon(int cx, int cy);

    // Controls.
    QLineEdit* command_ = nullptr;
    QPushButton* send_ = nullptr;
    QPushButton* find_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QCheckBox* wholeWord_ = nullptr;
    QPointer<CIconWnd> icon_;
    QSize buttonSize_;

    // Page state.
    std::unique_ptr<ClusterSocket> socket_;
    bool connected_ = false;
    bool wordWrap_ = false;
    bool disableTextScroll_ = false;
    bool disableGridScroll_ = false;
    bool findMode_ = false;
    unsigned long long trafficCount_ = 0;

    // Icon animation: at most one runs; frames are applied on this thread.
    bool animateFlag_ = false;
    bool animationRunning_ = false;
    Animation animation_ = Animation::Long;
    int animationStep_ = 0;
    int animationRounds_ = 0;
    QTimer animationTimer_;
};
