#include "CPageTelnet.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <ctime>

#include "logbook/CLogBookDialog.h"
#include "logbook/LogBook.h"
#include "CClustersDialog.h"
#include "dialogs/CTelnetColorsDialog.h"
#include "dialogs/CTelnetFontDialog.h"
#include "spots/CAlertsDialog.h"
#include "spots/CBandsDialog.h"
#include "spots/CCustomDialog.h"
#include "spots/CRangesDialog.h"
#include "spots/CSpellDialog.h"
#include "dialogs/CWFileDialog.h"
#include "CConnectDialog.h"
#include "COptionsDialog.h"
#include "platform/Artwork.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/Text.h"
#include "station/Station.h"

using namespace platform;

CPageTelnet::CPageTelnet(ClusterFeed& feed, QWidget* parent)
    : CPropertyPage(QStringLiteral("Cluster"), parent), feed_(feed) {
    replayTimer_.setSingleShot(true);
    connect(&replayTimer_, &QTimer::timeout, this, &CPageTelnet::ReplayLog);
    connect(&terminal_, &TerminalView::ContextMenuRequested, this, &CPageTelnet::ShowTerminalMenu);
    connect(&terminal_, &TerminalView::DoubleClicked, this,
            [this](const QPoint& at) { feed_.TuneRadio(terminal_.LineAt(at)); });
    feed_.AddObserver(this);
    feed_.SetPrompter(this);
}

CPageTelnet::~CPageTelnet() {
    feed_.SetPrompter(nullptr);
    feed_.RemoveObserver(this);
}

QWidget* CPageTelnet::BoxParent() { return Routes() ? Routes()->Window() : this; }

void CPageTelnet::SetInternetDialog(DialogRunner dialog) {
    internetDialog_ = std::move(dialog);
    SetCommandEnabled(ID_CONNECT_INTERNET, static_cast<bool>(internetDialog_));
}

void CPageTelnet::OnCreatePage() {
    BuildCommandBar();

    command_ = new QLineEdit(this);
    command_->setObjectName(QStringLiteral("command"));
    command_->setAccessibleName(QStringLiteral("Command line"));
    send_ = new QPushButton(QStringLiteral("Send"), this);
    send_->setAutoDefault(false);
    find_ = new QPushButton(QStringLiteral("Find"), this);
    findText_ = new QLineEdit(this);
    findText_->setObjectName(QStringLiteral("findText"));
    findText_->setAccessibleName(QStringLiteral("Find text"));
    wholeWord_ = new QCheckBox(QStringLiteral("Whole Word"), this);
    find_->hide();
    findText_->hide();
    wholeWord_->hide();
    connect(send_, &QPushButton::clicked, this, &CPageTelnet::SendCommand);
    connect(find_, &QPushButton::clicked, this, [this] { FindInLog(findText_->text()); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { FindInLog(findText_->text()); });
    connect(command_, &QLineEdit::returnPressed, this, &CPageTelnet::SendCommand);
    // A password (stored or being typed) stays masked until it is sent; other text that was
    // put in the command line masked shows as soon as the user edits it.
    connect(command_, &QLineEdit::textEdited, this, [this] {
        if (!feed_.Session().PasswordPromptPending()) command_->setEchoMode(QLineEdit::Normal);
    });

    LoadClusterSettings();
    // Read once: later loads keep the menu's own choice, which is stored at the end.
    wordWrap_ = settings_.wordWrap;

    if (terminal_.Load(this)) {
        terminal_.View()->setAccessibleName(QStringLiteral("Terminal"));
        terminal_.SetupTerminal(Styles());
        terminal_.SetWordWrap(wordWrap_);
        terminal_.SetAutoScroll(!settings_.disableTextScroll);
        terminal_.View()->show();
        ShowSettingsNotices();
    } else {
        ShowMessageBox(BoxParent(),
                       QStringLiteral("The Tessary.dll could not be loaded.\nReinstalling the "
                                      "application may fix this problem."),
                       BoxIcon::Error);
    }

    feed_.LoadAlertSettings();
    feed_.LoadFilterSettings();
    feed_.LoadBuiltinSounds();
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
    AddCommand(setup, ID_STATION, QStringLiteral("Station..."));
    AddCommand(setup, ID_LOG_BOOK, QStringLiteral("Log Book..."));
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
    SetCommandEnabled(ID_CONNECT_INTERNET, static_cast<bool>(internetDialog_));
}

void CPageTelnet::UpdateMenuState() {
    if (!PageMenu()) return;
    // Disconnect also stops a reconnection that waits.
    const ClusterSession& session = feed_.Session();
    SetCommandEnabled(ID_CONNECT, !session.IsConnected());
    SetCommandEnabled(ID_LOG_BOOK, feed_.Logs() != nullptr);
    SetCommandEnabled(ID_DISCONNECT, session.IsConnected() ||
                                         session.GetState() == ClusterSession::State::WaitingToReconnect);
    SetCommandChecked(ID_WORD_WRAP, wordWrap_);
    SetCommandChecked(ID_EDIT_FIND, findMode_);
    SetCommandChecked(ID_AUTO_SCROLL, !settings_.disableTextScroll);
}

void CPageTelnet::OnCommand(int id) {
    switch (id) {
        case ID_WORD_WRAP:
            wordWrap_ = terminal_.IsLoaded() ? terminal_.ToggleWordWrap() : !wordWrap_;
            break;
        case ID_AUTO_SCROLL:
            settings_.disableTextScroll = !settings_.disableTextScroll;
            terminal_.SetAutoScroll(!settings_.disableTextScroll);
            // Stored at once, so that a reload of the settings keeps the menu's word.
            settings_.SaveTextScroll();
            break;
        case ID_CLEAR_TEXT:
            ClearText();
            break;
        case ID_CLEAR_BOOKMARKS:
            terminal_.ClearBookmarks();
            break;
        case ID_SAVE_LOG:
            SaveFile(log_file::Kind::Log);
            break;
        case ID_SAVE_SPOTS:
            SaveFile(log_file::Kind::Spots);
            break;
        case ID_SAVE_ANNOUNCEMENTS:
            SaveFile(log_file::Kind::Announcements);
            break;
        case ID_OPEN_LOG:
            OpenLog();
            break;
        case ID_EDIT_FIND:
            SetFindMode(!findMode_);
            break;
        case ID_CONNECT:
            Connect();
            break;
        case ID_DISCONNECT:
            Disconnect();
            break;
        case ID_OPTIONS:
            ShowOptions();
            break;
        case ID_BANDS: {
            CBandsDialog dialog(BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) feed_.LoadFilterSettings();
            break;
        }
        case ID_RANGES: {
            CRangesDialog dialog(BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) feed_.LoadFilterSettings();
            break;
        }
        case ID_ALERTS: {
            CAlertsDialog dialog(feed_.Alerts().Builtins(), BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) feed_.LoadAlertSettings();
            break;
        }
        case ID_VOICE: {
            CSpellDialog dialog(BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) feed_.LoadAlertSettings();
            break;
        }
        case ID_STATION:
            station::RunStationDialog(BoxParent());
            break;
        case ID_LOG_BOOK:
            if (LogBook* book = feed_.Logs()) RunLogBookDialog(BoxParent(), *book);
            break;
        case ID_CUSTOM_ALERTS: {
            CCustomDialog dialog(feed_.Alerts().Builtins(), BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) feed_.LoadAlertSettings();
            break;
        }
        case ID_COLORS: {
            dialogs::CTelnetColorsDialog dialog(BoxParent());
            if (dialog.DoModal() == QDialog::Accepted) LoadClusterSettings();
            break;
        }
        case ID_FONT: {
            dialogs::CTelnetFontDialog dialog(BoxParent());
            if (dialog.DoModal() == QDialog::Accepted) LoadClusterSettings();
            break;
        }
        case ID_CLUSTERS: {
            CClustersDialog dialog(BoxParent());
            RunModal(dialog);
            break;
        }
        case ID_CONNECT_INTERNET:
            if (internetDialog_) internetDialog_(BoxParent());
            break;
        default:
            CPropertyPage::OnCommand(id);
            return;
    }
    UpdateMenuState();
}

void CPageTelnet::ShowOptions() {
    COptionsDialog dialog(BoxParent());
    if (RunModal(dialog) == QDialog::Accepted) LoadClusterSettings();
}

void CPageTelnet::LoadClusterSettings() {
    settings_.Load();
    terminal_.SetLineLimit(static_cast<long>(settings_.terminalLines));
    terminal_.SetLineWidth(static_cast<long>(settings_.terminalLineWidth));
    terminal_.ApplyTerminalStyles(Styles());
    terminal_.SetAutoScroll(!settings_.disableTextScroll);
    feed_.ApplySettings(settings_);
    UpdateMenuState();
    if (terminal_.IsLoaded()) ShowSettingsNotices();
}

void CPageTelnet::ShowSettingsNotices() {
    for (const QString& notice : settings_.notices)
        TerminalText(ToLatin1String(QStringLiteral("*** ") + notice + QStringLiteral(" ***\r\n")));
    settings_.notices.clear();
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

void CPageTelnet::FindInLog(const QString& text) {
    terminal_.FindInLog(ToLatin1String(text), wholeWord_ && wholeWord_->isChecked());
}

void CPageTelnet::ClearText() {
    terminal_.ClearText();
    feed_.ClearAnnouncements();
}

const TerminalStyles& CPageTelnet::Styles() const { return settings_.styles; }

void CPageTelnet::ShowTerminalMenu(const QPoint& globalPosition) {
    const auto items =
        terminal_.ContextMenuItems(!feed_.Spots().empty(), !feed_.Announcements().empty());
    if (items.empty()) return;
    QMenu menu(this);
    for (const TerminalMenuItem& item : items) {
        if (item.id == 0) {
            menu.addSeparator();
            continue;
        }
        menu.addAction(item.text)->setData(item.id);
    }
    // A spot line under the click can tune the radio.
    const std::string line = terminal_.LineAt(globalPosition);
    if (line.starts_with("DX de ")) {
        menu.addSeparator();
        QAction* tune = menu.addAction(QStringLiteral("Tune radio"));
        tune->setData(static_cast<int>(ID_TUNE_RADIO));
        tune->setEnabled(station::RigControlOn());
    }
    QAction* chosen = menuHook_ ? menuHook_(menu) : menu.exec(globalPosition);
    if (!chosen) return;
    switch (chosen->data().toInt()) {
        case ID_TUNE_RADIO:
            feed_.TuneRadio(line);
            return;
        case TerminalView::ID_DXCC: {
            const std::string call = terminal_.SelectedText();
            if (call.empty() || !Routes()) return;
            Routes()->LookUpCallsign(FromLatin1(call));
            return;
        }
        case TerminalView::ID_COPY_AS_TEXT:
            terminal_.CopySelectionAsText();
            return;
        default:
            OnCommand(chosen->data().toInt());
    }
}

// --- Log files --------------------------------------------------------------------------

void CPageTelnet::SaveFile(log_file::Kind kind) {
    QByteArray content;
    switch (kind) {
        case log_file::Kind::Log: {
            std::string text = terminal_.Text();
            content = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
            break;
        }
        case log_file::Kind::Spots:
            content = log_file::SpotsContent(feed_.Spots());
            break;
        case log_file::Kind::Announcements:
            content = log_file::AnnouncementsContent(feed_.Announcements());
            break;
    }
    if (content.isEmpty()) {
        ShowMessageBox(BoxParent(), log_file::kNothingToSave, BoxIcon::Information);
        return;
    }
    const std::time_t now = std::time(nullptr);
    dialogs::CWFileDialog chooser(BoxParent());
    chooser.SetFilter(log_file::kFilter);
    chooser.SetOpenMode(false);
    chooser.SetInitialName(log_file::SuggestedName(kind, now));
    if (chooser.DoModal() != QDialog::Accepted) return;
    const QString path = chooser.GetPathName();
    QString error;
    if (!log_file::Write(path, content, log_file::Footer(kind, now), &error))
        ShowMessageBox(BoxParent(),
                       QStringLiteral("The file %1 could not be saved.\r\n%2").arg(path, error),
                       BoxIcon::Error);
}

void CPageTelnet::OpenLog() {
    logPath_.clear();
    dialogs::CWFileDialog chooser(BoxParent());
    chooser.SetFilter(log_file::kFilter);
    if (chooser.DoModal() != QDialog::Accepted) return;
    ReplayLater(chooser.GetPathName());
}

void CPageTelnet::ReplayLater(const QString& path) {
    logPath_ = path;
    if (!logPath_.isEmpty()) replayTimer_.start(1000);
}

void CPageTelnet::ReplayLog() {
    replayTimer_.stop();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = feed_.ReplayLog(logPath_, settings_.terminalLines);
    // The replayed text has come to rest: the terminal goes back to its line limit exactly.
    terminal_.RestartScrollTimer();
    update();
    QGuiApplication::restoreOverrideCursor();
    // A replay that shows nothing must not look like an empty log.
    if (!read)
        ShowMessageBox(BoxParent(),
                       QStringLiteral("The log file %1 could not be read; nothing was replayed.")
                           .arg(QDir::toNativeSeparators(logPath_)),
                       BoxIcon::Error);
}

// --- Connection -----------------------------------------------------------------------

void CPageTelnet::Connect() {
    if (feed_.Session().IsBusy()) {
        ShowMessageBox(BoxParent(), QStringLiteral("Orvale is alredy connected"),
                       BoxIcon::Information);
        return;
    }
    CConnectDialog dialog(BoxParent());
    if (RunModal(dialog) != QDialog::Accepted) return;
    StartConnection(dialog.Name(), dialog.Host(), dialog.Port());
}

void CPageTelnet::ConnectTo(const QString& clusterName) {
    if (feed_.Session().IsBusy()) {
        ShowMessageBox(BoxParent(), QStringLiteral("Orvale is alredy connected"),
                       BoxIcon::Information);
        return;
    }
    CConnectDialog dialog(BoxParent());
    dialog.Choose(clusterName);
    StartConnection(dialog.Name(), dialog.Host(), dialog.Port());
}

void CPageTelnet::StartConnection(const QString& name, const QString& host, unsigned port) {
    if (host.isEmpty() || port < 10) {
        ShowMessageBox(BoxParent(),
                       QStringLiteral("Orvale has failed to continue because the URL and Port data "
                                      "was not found."),
                       BoxIcon::Information);
        return;
    }
    // A reconnection may have started while the connect dialog was open.
    if (feed_.Session().IsBusy()) {
        ShowMessageBox(BoxParent(), QStringLiteral("Orvale is alredy connected"),
                       BoxIcon::Information);
        return;
    }
    feed_.Session().Connect(name, host, port);
}

void CPageTelnet::StateChanged() {
    const ClusterSession& session = feed_.Session();
    if (session.GetState() != ClusterSession::State::Connecting && Routes())
        Routes()->SetPageCaption(PageId::Cluster, session.IsConnected() ? session.ClusterName()
                                                                        : QStringLiteral("Cluster"));
    UpdateMenuState();
}

void CPageTelnet::Disconnect() { feed_.Session().Disconnect(); }

ClusterSession::SendResult CPageTelnet::SendTypedCommand(const QString& text) {
    if (text.isEmpty()) return ClusterSession::SendResult::Failed;
    SetCommandText(text, false);
    const ClusterSession::SendResult result = SendCommand();
    command_->clear();
    return result;
}

ClusterSession::SendResult CPageTelnet::SendCommand() {
    const ClusterSession::SendResult result = feed_.Session().SendCommand(command_->text());
    switch (result) {
        case ClusterSession::SendResult::NotConnected:
            ShowMessageBox(BoxParent(), QStringLiteral("Orvale is not connected"),
                           BoxIcon::Information);
            break;
        case ClusterSession::SendResult::Sent:
            command_->clear();
            command_->setEchoMode(QLineEdit::Normal);
            command_->setFocus();
            break;
        case ClusterSession::SendResult::Failed:
            break;  // the command line keeps its text
    }
    return result;
}

void CPageTelnet::KeepAliveSent() {
    command_->clear();
    command_->setEchoMode(QLineEdit::Normal);
    command_->setFocus();
}

void CPageTelnet::CallsignNeeded() {
    // Asked outside the processing of the received text, which waits for the answer.
    ShowMessageBox(BoxParent(), QStringLiteral("Please enter your callsign."),
                   BoxIcon::Exclamation);
    ShowOptions();
    feed_.Session().CallsignAnswered();
}

void CPageTelnet::SetCommandText(const QString& text, bool secret) {
    command_->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    command_->setText(text);
}

// --- Received text ----------------------------------------------------------------------

void CPageTelnet::TerminalText(std::string_view text) { terminal_.AppendToTerminal(text); }

// --- Layout and exit --------------------------------------------------------------------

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
    if (QWidget* view = terminal_.View()) view->setGeometry(1, 2, cx - 2, cy - h - 12);
    if (command_->isVisible())
        command_->setFocus();
    else
        findText_->setFocus();
}

bool CPageTelnet::QueryExit(bool ask) {
    settings_.wordWrap = wordWrap_;
    settings_.SaveTerminalChoices();
    ClusterSession& session = feed_.Session();
    if (!session.IsConnected()) {
        session.EndForExit();  // nothing reconnects after the program's end
        return true;
    }
    if (ask && ShowMessageBox(BoxParent(),
                              QStringLiteral("Orvale is still connected.\r\nDo you want to close "
                                             "the program anyway?"),
                              BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return false;
    session.EndForExit();
    return true;
}

void CPageTelnet::InitMenu(QMenu*, int) { UpdateMenuState(); }
