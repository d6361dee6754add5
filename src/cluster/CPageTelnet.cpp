#include "CPageTelnet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QThread>
#include <QToolBar>

#include "CIconWnd.h"
#include "ClusterSocket.h"
#include "platform/Artwork.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

using namespace platform;

namespace {
constexpr int kAnimationFrameMs = 300;
constexpr int kLongAnimationRounds = 500;
}  // namespace

CPageTelnet::CPageTelnet(QWidget* parent) : CPropertyPage(QStringLiteral("Cluster"), parent) {
    animationTimer_.setInterval(kAnimationFrameMs);
    connect(&animationTimer_, &QTimer::timeout, this, &CPageTelnet::NextAnimationFrame);
}

CPageTelnet::~CPageTelnet() {
    animationTimer_.stop();
    delete icon_;
    if (socket_) socket_->Close();
    socket_.reset();
}

void CPageTelnet::OnCreatePage() {
    BuildCommandBar();

    command_ = new QLineEdit(this);
    command_->setObjectName(QStringLiteral("command"));
    command_->setAccessibleName(QStringLiteral("Command line"));
    send_ = new QPushButton(QStringLiteral("Send"), this);
    find_ = new QPushButton(QStringLiteral("Find"), this);
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("findText"));
    findText_->setAccessibleName(QStringLiteral("Find text"));
    wholeWord_ = new QCheckBox(QStringLiteral("Whole Word"), this);
    find_->hide();
    findText_->hide();
    wholeWord_->hide();

    if (auto key = RegistryKey::Open(kClusterKey)) {
        wordWrap_ = key->Switch(QStringLiteral("WordWrap"), false);
        disableTextScroll_ = key->Switch(QStringLiteral("DisableTextScroll"), false);
        disableGridScroll_ = key->Switch(QStringLiteral("DisableGridScroll"), false);
    }

    socket_ = std::make_unique<ClusterSocket>(Handle());

    if (Host()) {
        icon_ = new CIconWnd(Host()->Window());
        icon_->SetIcon(137);
        icon_->show();
        icon_->raise();
    }
    UpdateMenuState();
}

void CPageTelnet::BuildCommandBar() {
    CreateCommandBar(true);
    QMenu* m = PageMenu();
    AddCommand(m, ID_APP_EXIT, QStringLiteral("Exit"));
    m->addSeparator();
    QMenu* setup = AddPopup(m, QStringLiteral("Setup"));
    AddCommand(setup, ID_OPTIONS, QStringLiteral("Options..."));
    setup->addSeparator();
    QMenu* filters = AddPopup(setup, QStringLiteral("Filters"));
    AddCommand(filters, ID_BANDS, QStringLiteral("Bands..."));
    AddCommand(filters, ID_RANGES, QStringLiteral("Freqency Range..."));
    QMenu* sounds = AddPopup(setup, QStringLiteral("Sounds"));
    AddCommand(sounds, ID_ALERTS, QStringLiteral("Alerts..."));
    AddCommand(sounds, ID_VOICE, QStringLiteral("Voice Spell..."));
    AddCommand(sounds, ID_CUSTOM_ALERTS, QStringLiteral("Custom Alerts..."));
    setup->addSeparator();
    AddCommand(setup, ID_FONT, QStringLiteral("Font..."));
    AddCommand(setup, ID_COLORS, QStringLiteral("Colors..."));
    AddCommand(setup, ID_CLUSTERS, QStringLiteral("Clusters..."));
    m->addSeparator();
    QMenu* control = AddPopup(m, QStringLiteral("Control"));
    AddCommand(control, ID_CONNECT, QStringLiteral("Connect"));
    AddCommand(control, ID_DISCONNECT, QStringLiteral("Disconnect"));
    control->addSeparator();
    AddCommand(control, ID_CONNECT_INTERNET, QStringLiteral("Connect to Internet"));
    m->addSeparator();
    QMenu* file = AddPopup(m, QStringLiteral("File"));
    AddCommand(file, ID_OPEN_LOG, QStringLiteral("Open Log..."));
    AddCommand(file, ID_SAVE_LOG, QStringLiteral("Save Log..."));
    file->addSeparator();
    AddCommand(file, ID_SAVE_SPOTS, QStringLiteral("Save Spots..."));
    AddCommand(file, ID_SAVE_ANNOUNCEMENTS, QStringLiteral("Save Announcements..."));
    QMenu* edit = AddPopup(m, QStringLiteral("Edit"));
    AddCommand(edit, ID_EDIT_FIND, QStringLiteral("Find"), true);
    edit->addSeparator();
    AddCommand(edit, ID_CLEAR_TEXT, QStringLiteral("Clear Text"));
    AddCommand(edit, ID_CLEAR_BOOKMARKS, QStringLiteral("Clear Bookmarks"));
    edit->addSeparator();
    AddCommand(edit, ID_WORD_WRAP, QStringLiteral("Word Wrap"), true);
    m->addSeparator();
    AddCommand(m, ID_AUTO_SCROLL, QStringLiteral("Auto Scroll"), true);
    m->addSeparator();
    AddCommand(m, ID_APP_ABOUT, QStringLiteral("About..."));

    AddToolButton(ID_CONNECT, ToolIcon(Glyph::Connect));
    AddToolButton(ID_DISCONNECT, ToolIcon(Glyph::Disconnect));
    AddToolButton(0, {});
    AddToolButton(ID_OPEN_LOG, ToolIcon(Glyph::OpenLog));
    AddToolButton(ID_SAVE_LOG, ToolIcon(Glyph::SaveLog));
    AddToolButton(0, {});
    AddToolButton(ID_EDIT_FIND, ToolIcon(Glyph::Find));
    AddToolButton(ID_WORD_WRAP, ToolIcon(Glyph::WordWrap));

    // Commands whose work is not part of this page yet are not offered.
    for (int id : {ID_OPTIONS, ID_BANDS, ID_RANGES, ID_ALERTS, ID_VOICE, ID_CUSTOM_ALERTS, ID_FONT,
                   ID_COLORS, ID_CLUSTERS, ID_CONNECT, ID_CONNECT_INTERNET, ID_OPEN_LOG,
                   ID_SAVE_LOG, ID_SAVE_SPOTS, ID_SAVE_ANNOUNCEMENTS, ID_CLEAR_TEXT,
                   ID_CLEAR_BOOKMARKS})
        SetCommandEnabled(id, false);
}

void CPageTelnet::UpdateMenuState() {
    if (!PageMenu()) return;
    if (Command(ID_CONNECT)) {
        // Connect stays unavailable until the connection work is in place.
        SetCommandEnabled(ID_DISCONNECT, connected_);
    }
    SetCommandChecked(ID_WORD_WRAP, wordWrap_);
    SetCommandChecked(ID_EDIT_FIND, findMode_);
    SetCommandChecked(ID_AUTO_SCROLL, !disableTextScroll_);
}

void CPageTelnet::OnCommand(int id) {
    switch (id) {
        case ID_WORD_WRAP:
            wordWrap_ = !wordWrap_;
            break;
        case ID_AUTO_SCROLL:
            disableTextScroll_ = !disableTextScroll_;
            break;
        case ID_EDIT_FIND:
            SetFindMode(!findMode_);
            break;
        case ID_DISCONNECT:
            Disconnect();
            break;
        default:
            CPropertyPage::OnCommand(id);
            return;
    }
    UpdateMenuState();
}

void CPageTelnet::SetFindMode(bool on) {
    findMode_ = on;
    command_->setVisible(!on);
    send_->setVisible(!on);
    find_->setVisible(on);
    findText_->setVisible(on);
    wholeWord_->setVisible(on);
    OnSize(width(), height());
}

void CPageTelnet::Disconnect() {
    if (socket_) socket_->Close();
    connected_ = false;
    if (icon_) icon_->SetIcon(137);
    UpdateMenuState();
}

void CPageTelnet::OnSize(int cx, int cy) {
    if (!send_) return;
    if (buttonSize_.isEmpty()) {
        QSize hint = send_->sizeHint();
        buttonSize_ = QSize(std::max(hint.width(), 48), std::max(hint.height(), 24));
    }
    const int w = buttonSize_.width();
    const int h = buttonSize_.height();
    send_->setGeometry(cx - w - 5, cy - h - 5, w, h);
    find_->setGeometry(cx - w - 5, cy - h - 5, w, h);
    command_->setGeometry(5, cy - h - 5, cx - w - 15, h);
    const int half = (cx - w - 20) / 2;
    findText_->setGeometry(5, cy - h - 5, half, h);
    wholeWord_->setGeometry(half + 10, cy - h - 5, half, h);
    PlaceStatusIcon(cx, cy);
    if (command_->isVisible())
        command_->setFocus();
    else
        findText_->setFocus();
}

void CPageTelnet::PlaceStatusIcon(int cx, int cy) {
    if (!icon_ || !icon_->parentWidget()) return;
    // Page coordinates are those of the page's place in the main window.
    QPoint origin = mapTo(icon_->parentWidget(), QPoint(0, 0));
    icon_->setGeometry(origin.x() + cx - 24, origin.y() + cy, 22, 21);
    icon_->raise();
}

bool CPageTelnet::QueryExit(bool ask) {
    if (auto key = RegistryKey::Create(kClusterKey)) {
        key->WriteDword(QStringLiteral("WordWrap"), wordWrap_ ? 1 : 0);
        key->WriteDword(QStringLiteral("DisableTextScroll"), disableTextScroll_ ? 1 : 0);
        key->WriteDword(QStringLiteral("DisableGridScroll"), disableGridScroll_ ? 1 : 0);
        std::uint32_t a = 0;
        if (Host()) a = static_cast<std::uint32_t>(SendMessage(Host()->PageHandle(2), WM_PAGE_QUERYEXIT));
        key->WriteDword(QStringLiteral("SendSpots"), a & 1);
        key->WriteDword(QStringLiteral("SendTarget"), a & 0xA);
    }
    if (!connected_) return true;
    if (ask &&
        ShowMessageBox(Host() ? Host()->Window() : this,
                       QStringLiteral("Orvale is still connected.\r\nDo you want to close the "
                                      "program anyway?"),
                       BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return false;
    if (socket_) {
        socket_->SendText(QStringLiteral("bye\n"));
        QThread::msleep(1000);
    }
    Disconnect();
    return true;
}

void CPageTelnet::StartAnimation(Animation kind) {
    if (animationRunning_ || !icon_) return;
    animationRunning_ = true;
    animation_ = kind;
    animationStep_ = 0;
    animationRounds_ = 0;
    NextAnimationFrame();
    animationTimer_.start();
}

void CPageTelnet::NextAnimationFrame() {
    auto finish = [this](int icon) {
        animationTimer_.stop();
        animationRunning_ = false;
        if (icon_) icon_->SetIcon(icon);
    };
    if (!icon_) return finish(137);
    static const int kLong[] = {140, 141, 142};
    static const int kReceive[] = {141, 142, 139};
    static const int kSend[] = {140, 142, 139};
    if (animation_ == Animation::Long) {
        if (animationStep_ == 3) {
            animationStep_ = 0;
            ++animationRounds_;
        }
        if (!animateFlag_ || animationRounds_ >= kLongAnimationRounds)
            return finish(connected_ ? 139 : 137);
        icon_->SetIcon(kLong[animationStep_++]);
        return;
    }
    const int* frames = animation_ == Animation::Receive ? kReceive : kSend;
    if (animationStep_ == 3) return finish(139);
    icon_->SetIcon(frames[animationStep_++]);
}

std::intptr_t CPageTelnet::OnPageMessage(unsigned message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    switch (message) {
        case WM_PAGE_INITMENU:
            UpdateMenuState();
            return 0;
        case WM_PAGE_QUERYEXIT:
            // wParam 1: the program was told to end (a signal); no question then.
            return QueryExit(wParam != 1) ? 1 : 0;
        case WM_PAGE_RESIZED:
            // All pages share one place in the main window, so this page's origin serves.
            PlaceStatusIcon(static_cast<int>(wParam), static_cast<int>(lParam));
            return 0;
        case WM_ANIMATE_START:
            if (!animationRunning_) {
                animateFlag_ = true;
                StartAnimation(Animation::Long);
            }
            return 0;
        case WM_ANIMATE_STOP:
            animateFlag_ = false;
            return 0;
        case WM_GET_TRAFFIC:
            return static_cast<std::intptr_t>(trafficCount_);
        default:
            return 0;
    }
}
