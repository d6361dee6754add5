/*
 * One page holds a terminal for each cluster connection, with a tab row above the terminals once
 * there are two or more. Either one feed or a ClusterFeeds collection is given; with the
 * collection the page observes it and adds or drops terminals as feeds come and go. The command
 * line, send and find controls belong to the page. They are made in OnCreatePage(), and until then
 * terminals are only recorded, not set up. shown_ picks the visible connection, and the command
 * line text of hidden connections is kept with each of them. Menu and toolbar commands arrive
 * through OnCommand(), and UpdateMenuState() runs after each one to enable and check items.
 */
#include "CPageTelnet.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <ctime>

#include "CClustersDialog.h"
#include "CConnectDialog.h"
#include "COptionsDialog.h"
#include "ClusterList.h"
#include "dialogs/CTelnetColorsDialog.h"
#include "dialogs/CTelnetFontDialog.h"
#include "dialogs/CWFileDialog.h"
#include "logbook/CLogBookDialog.h"
#include "logbook/LogBook.h"
#include "platform/Artwork.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/Text.h"
#include "spots/CAlertsDialog.h"
#include "spots/CBandsDialog.h"
#include "spots/CCustomDialog.h"
#include "spots/CRangesDialog.h"
#include "spots/CSpellDialog.h"
#include "station/Station.h"

using namespace platform;

CPageTelnet::CPageTelnet(ClusterFeed& feed, QWidget* parent)
    : CPropertyPage(QStringLiteral("Cluster"), parent) {
    replayTimer_.setSingleShot(true);
    connect(&replayTimer_, &QTimer::timeout, this, &CPageTelnet::ReplayLog);
    AddConnection(feed);
}

CPageTelnet::CPageTelnet(ClusterFeeds& feeds, QWidget* parent)
    : CPropertyPage(QStringLiteral("Cluster"), parent), feeds_(&feeds) {
    replayTimer_.setSingleShot(true);
    connect(&replayTimer_, &QTimer::timeout, this, &CPageTelnet::ReplayLog);
    for (std::size_t i = 0; i < feeds.Count(); ++i) AddConnection(feeds.At(i));
    // Observed only after every existing feed has its connection, so FeedAdded() cannot add a feed
    // twice.
    feeds.AddObserver(this);
}

CPageTelnet::~CPageTelnet() {
    // The observer is removed first so no feed can call back during teardown. The connections are
    // cleared here while the whole page still exists, as each one holds the page as its owner.
    if (feeds_) feeds_->RemoveObserver(this);
    connections_.clear();
}

// --- Connections ------------------------------------------------------------------------

void CPageTelnet::AddConnection(ClusterFeed& feed) {
    // The page is handed over as the owner that gets each connection's state and prompt callbacks.
    FeedTerminalOwner& owner = *this;
    connections_.push_back(std::make_unique<FeedTerminal>(feed, owner));
    FeedTerminal& connection = *connections_.back();
    TerminalView& terminal = connection.Terminal();
    connect(&terminal, &TerminalView::ContextMenuRequested, this, &CPageTelnet::ShowTerminalMenu);
    connect(&terminal, &TerminalView::DoubleClicked, this,
            [&feed, &terminal](const QPoint& at) { feed.TuneRadio(terminal.LineAt(at)); });
    // A connection opened after the page's start gets its terminal at once; the others give
    // it room.
    ApplyTerminalLineShare();
    // command_ exists only after OnCreatePage(), which sets up every terminal recorded before it.
    if (command_) SetUpTerminal(connection);
    UpdateTabs();
}

void CPageTelnet::SetUpTerminal(FeedTerminal& connection) {
    TerminalView& terminal = connection.Terminal();
    // The line limit is shared among the connections; see TerminalLineShare().
    terminal.SetLineLimit(static_cast<long>(TerminalLineShare()));
    terminal.SetLineWidth(static_cast<long>(settings_.terminalLineWidth));
    // A terminal that fails to load is left without styles or a name.
    if (!terminal.IsLoaded() && !terminal.Load(this)) return;
    // The first connection, or a connection on its own, is just "Terminal". Others carry their
    // cluster's name so screen readers can tell them apart.
    terminal.View()->setAccessibleName(connections_.size() > 1 && IndexOf(connection) > 0
                                           ? QStringLiteral("Terminal of ") +
                                                 connection.Feed().Session().ClusterName()
                                           : QStringLiteral("Terminal"));
    terminal.SetupTerminal(Styles());
    terminal.SetWordWrap(wordWrap_);
    terminal.SetAutoScroll(!settings_.disableTextScroll);
    // Only the shown connection's view is visible; the others are set up hidden.
    terminal.View()->setVisible(&connection == &Shown());
}

std::uint32_t CPageTelnet::TerminalLineShare() const {
    const std::uint32_t all = settings_.terminalLines;
    // An empty list counts as one connection, so the division below never uses zero.
    const auto count = static_cast<std::uint32_t>(std::max<std::size_t>(connections_.size(), 1));
    // The setting is split evenly, rounded up, with a floor. For example, 1000 lines over 3
    // connections gives (1000+2)/3 = 334 each, unless kFewestLines is higher. A setting of 0 is
    // passed on as it stands.
    if (all == 0 || count == 1) return all;
    return std::max((all + count - 1) / count, ClusterSettings::kFewestLines);
}

void CPageTelnet::ApplyTerminalLineShare() {
    // Run whenever the count changes, since each share depends on it.
    for (const auto& connection : connections_)
        connection->Terminal().SetLineLimit(static_cast<long>(TerminalLineShare()));
}

int CPageTelnet::IndexOf(const FeedTerminal& connection) const {
    for (std::size_t i = 0; i < connections_.size(); ++i)
        if (connections_[i].get() == &connection) return static_cast<int>(i);
    return -1;
}

void CPageTelnet::FeedAdded(ClusterFeed& feed) { AddConnection(feed); }

void CPageTelnet::FeedRemoved(ClusterFeed& feed) {
    // Starts at 1: the first connection is never removed here, whatever feed it holds.
    for (std::size_t i = 1; i < connections_.size(); ++i) {
        if (&connections_[i]->Feed() != &feed) continue;
        // A shown connection that is removed hands the view to the one before it. That makes
        // shown_ = i-1, so the step after the erase leaves it alone.
        if (shown_ == i) ShowConnection(i - 1);
        connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
        // For example, with shown_ = 3 and i = 1, the same connection is now at index 2.
        if (shown_ > i) --shown_;
        ApplyTerminalLineShare();
        UpdateTabs();
        // The tab row may have just been hidden, so the layout is redone.
        OnSize(width(), height());
        return;
    }
}

bool CPageTelnet::CloseConnection(std::size_t index) {
    // Works only with a feed collection, and never for the first connection or an index out of
    // range. The result is the collection's answer to the removal.
    if (!feeds_ || index == 0 || index >= connections_.size()) return false;
    return feeds_->Remove(connections_[index]->Feed());
}

// The tab row names each connection and its state; with one connection it stays hidden and
// the page looks as it always did.
void CPageTelnet::UpdateTabs() {
    if (!tabs_) return;
    // Adding, removing and selecting tabs would otherwise emit currentChanged and run
    // ShowConnection() midway.
    const QSignalBlocker quiet(tabs_);
    while (tabs_->count() > static_cast<int>(connections_.size()))
        tabs_->removeTab(tabs_->count() - 1);
    while (tabs_->count() < static_cast<int>(connections_.size())) tabs_->addTab(QString());
    for (std::size_t i = 0; i < connections_.size(); ++i) {
        const int tab = static_cast<int>(i);
        tabs_->setTabText(tab, connections_[i]->Title());
        // Only a closed further connection can be closed; the first one stays.
        if (QWidget* close = tabs_->tabButton(tab, QTabBar::RightSide)) {
            close->setAccessibleName(QStringLiteral("Close ") + connections_[i]->Title());
            // A busy further connection keeps its close button hidden until it is no longer busy.
            close->setVisible(i > 0 && !ClusterFeeds::Busy(connections_[i]->Feed()));
        }
    }
    tabs_->setCurrentIndex(static_cast<int>(shown_));
    const bool show = connections_.size() > 1;
    // The page is laid out again only when the row appears or disappears on a visible page.
    // Otherwise only its visibility is set.
    if (show != tabs_->isVisible() && isVisible()) {
        tabs_->setVisible(show);
        OnSize(width(), height());
    } else {
        tabs_->setVisible(show);
    }
}

void CPageTelnet::ShowConnection(std::size_t index) {
    // Out-of-range indexes, such as a tab index from a stale signal, are ignored.
    if (index >= connections_.size()) return;
    if (index != shown_) {
        // The command line stays with its connection.
        if (command_) {
            // Both the text and whether it is masked are kept, so a half-typed password stays
            // hidden on its own connection. The target's kept line is cleared once it has been
            // taken.
            Shown().KeptCommandLine() = {command_->text(),
                                         command_->echoMode() == QLineEdit::Password};
            const FeedTerminal::CommandLine kept = connections_[index]->KeptCommandLine();
            SetCommandText(kept.text, kept.secret);
            connections_[index]->KeptCommandLine() = {};
        }
        shown_ = index;
    }
    for (std::size_t i = 0; i < connections_.size(); ++i)
        if (QWidget* view = connections_[i]->Terminal().View()) view->setVisible(i == shown_);
    if (tabs_) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(static_cast<int>(shown_));
    }
    OnSize(width(), height());
    // Brings the page caption and the menu in line with the newly shown connection.
    ConnectionStateChanged(Shown());
}

// Dialogs and message boxes are parented to the main window when there is one, otherwise to the
// page.
QWidget* CPageTelnet::BoxParent() { return Routes() ? Routes()->Window() : this; }

void CPageTelnet::SetInternetDialog(DialogRunner dialog) {
    internetDialog_ = std::move(dialog);
    // The Connect to Internet item is enabled only while a runner is set.
    SetCommandEnabled(ID_CONNECT_INTERNET, static_cast<bool>(internetDialog_));
}

void CPageTelnet::OnCreatePage() {
    // The command bar comes first, as PageMenu() is null before it and UpdateMenuState() does
    // nothing.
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
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("connections"));
    tabs_->setAccessibleName(QStringLiteral("Connections"));
    tabs_->setDocumentMode(true);
    tabs_->setExpanding(false);
    tabs_->setTabsClosable(true);
    tabs_->hide();
    connect(tabs_, &QTabBar::currentChanged, this,
            [this](int index) { ShowConnection(static_cast<std::size_t>(std::max(index, 0))); });
    connect(tabs_, &QTabBar::tabCloseRequested, this,
            [this](int index) { CloseConnection(static_cast<std::size_t>(index)); });
    connect(send_, &QPushButton::clicked, this, &CPageTelnet::SendCommand);
    connect(find_, &QPushButton::clicked, this, [this] { FindInLog(findText_->text()); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { FindInLog(findText_->text()); });
    connect(command_, &QLineEdit::returnPressed, this, &CPageTelnet::SendCommand);
    // A password (stored or being typed) stays masked until it is sent; other text that was
    // put in the command line masked shows as soon as the user edits it.
    connect(command_, &QLineEdit::textEdited, this, [this] {
        // Normal echo is restored only when no password prompt is pending on the page's feed.
        // While a prompt waits, what is typed stays masked.
        if (!Feed().Session().PasswordPromptPending()) command_->setEchoMode(QLineEdit::Normal);
    });

    LoadClusterSettings();
    // Read once: later loads keep the menu's own choice, which is stored at the end.
    wordWrap_ = settings_.wordWrap;

    // The shown terminal is set up first, so that settings notices and a load failure are reported
    // against it.
    SetUpTerminal(Shown());
    if (Terminal().IsLoaded()) {
        ShowSettingsNotices();
    } else {
        ShowMessageBox(BoxParent(),
                       QStringLiteral("The Tessary.dll could not be loaded.\nReinstalling the "
                                      "application may fix this problem."),
                       BoxIcon::Error);
    }
    // The hidden terminals follow, each set up and hidden.
    for (const auto& connection : connections_)
        if (connection.get() != &Shown()) SetUpTerminal(*connection);
    UpdateTabs();

    // The filter, alerts and voice are every connection's: loaded once.
    if (feeds_) {
        feeds_->LoadAlertSettings();
        feeds_->LoadFilterSettings();
        feeds_->LoadBuiltinSounds();
    } else {
        Feed().LoadAlertSettings();
        Feed().LoadFilterSettings();
        Feed().LoadBuiltinSounds();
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
    AddCommand(setup, ID_STATION, QStringLiteral("Station..."));
    AddCommand(setup, ID_LOG_BOOK, QStringLiteral("Log Book..."));
    m->addSeparator();
    QMenu* control = AddPopup(m, QStringLiteral("Control"));
    AddCommand(control, ID_CONNECT, QStringLiteral("Connect"));
    AddCommand(control, ID_DISCONNECT, QStringLiteral("Disconnect"));
    AddCommand(control, ID_DISCONNECT_ALL, QStringLiteral("Disconnect All"));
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
    // Set again here because a runner given before the bar existed had no item to enable.
    SetCommandEnabled(ID_CONNECT_INTERNET, static_cast<bool>(internetDialog_));
}

void CPageTelnet::UpdateMenuState() {
    if (!PageMenu()) return;
    // Disconnect also stops a reconnection that waits. In the window Connect adds a
    // connection, so it stays offered while others are open.
    const ClusterSession& session = Feed().Session();
    // Without a collection a connected page offers no second Connect. With one, Connect adds
    // another connection.
    SetCommandEnabled(ID_CONNECT, feeds_ || !session.IsConnected());
    SetCommandEnabled(ID_LOG_BOOK, Feed().Logs() != nullptr);
    SetCommandEnabled(
        ID_DISCONNECT,
        session.IsConnected() || session.GetState() == ClusterSession::State::WaitingToReconnect);
    // Disconnect All is enabled when any connection is connected or waiting to reconnect.
    bool anyOpen = false;
    for (const auto& connection : connections_) {
        const ClusterSession& s = connection->Feed().Session();
        anyOpen =
            anyOpen || s.IsConnected() || s.GetState() == ClusterSession::State::WaitingToReconnect;
    }
    SetCommandEnabled(ID_DISCONNECT_ALL, anyOpen);
    SetCommandChecked(ID_WORD_WRAP, wordWrap_);
    SetCommandChecked(ID_EDIT_FIND, findMode_);
    SetCommandChecked(ID_AUTO_SCROLL, !settings_.disableTextScroll);
}

void CPageTelnet::OnCommand(int id) {
    switch (id) {
        case ID_WORD_WRAP:
            // The shown terminal toggles and reports the new state. Without a loaded terminal the
            // flag is simply flipped. The other terminals then follow the flag.
            wordWrap_ = Terminal().IsLoaded() ? Terminal().ToggleWordWrap() : !wordWrap_;
            for (const auto& connection : connections_)
                if (connection.get() != &Shown()) connection->Terminal().SetWordWrap(wordWrap_);
            break;
        case ID_AUTO_SCROLL:
            settings_.disableTextScroll = !settings_.disableTextScroll;
            for (const auto& connection : connections_)
                connection->Terminal().SetAutoScroll(!settings_.disableTextScroll);
            // Stored at once, so that a reload of the settings keeps the menu's word.
            settings_.SaveTextScroll();
            break;
        case ID_CLEAR_TEXT:
            ClearText();
            break;
        case ID_CLEAR_BOOKMARKS:
            Terminal().ClearBookmarks();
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
        case ID_DISCONNECT_ALL:
            DisconnectAll();
            break;
        case ID_OPTIONS:
            ShowOptions();
            break;
        case ID_BANDS: {
            CBandsDialog dialog(BoxParent());
            // Filter dialogs reload the filter only on OK.
            if (RunModal(dialog) == QDialog::Accepted) LoadFilterSettings();
            break;
        }
        case ID_RANGES: {
            CRangesDialog dialog(BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) LoadFilterSettings();
            break;
        }
        case ID_ALERTS: {
            CAlertsDialog dialog(Feed().Alerts().Builtins(), BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) Feed().LoadAlertSettings();
            break;
        }
        case ID_VOICE: {
            CSpellDialog dialog(BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) Feed().LoadAlertSettings();
            break;
        }
        case ID_STATION: {
            QStringList names;
            for (const ClusterEntry& e :
                 cluster_list::Read(UrlFile(QStringLiteral("clusters.txt"))))
                if (!names.contains(e.name)) names << e.name;
            station::RunStationDialog(BoxParent(), names);
            break;
        }
        case ID_LOG_BOOK:
            if (LogBook* book = Feed().Logs()) RunLogBookDialog(BoxParent(), *book);
            break;
        case ID_CUSTOM_ALERTS: {
            CCustomDialog dialog(Feed().Alerts().Builtins(), BoxParent());
            if (RunModal(dialog) == QDialog::Accepted) Feed().LoadAlertSettings();
            break;
        }
        case ID_COLORS: {
            dialogs::CTelnetColorsDialog dialog(BoxParent());
            // Colors and fonts are part of the cluster settings, so the whole set is reloaded and
            // applied to every terminal.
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
            // Commands unknown here go to the base page and return early, so the menu state is not
            // refreshed for them.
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
    // Applied to every terminal, then passed to the collection when there is one, otherwise to the
    // single feed.
    settings_.Load();
    for (const auto& connection : connections_) {
        TerminalView& terminal = connection->Terminal();
        terminal.SetLineLimit(static_cast<long>(TerminalLineShare()));
        terminal.SetLineWidth(static_cast<long>(settings_.terminalLineWidth));
        terminal.ApplyTerminalStyles(Styles());
        terminal.SetAutoScroll(!settings_.disableTextScroll);
    }
    if (feeds_)
        feeds_->ApplySettings(settings_);
    else
        Feed().ApplySettings(settings_);
    UpdateMenuState();
    // Notices queued by the load are shown only when a terminal is loaded to print them.
    if (Terminal().IsLoaded()) ShowSettingsNotices();
}

void CPageTelnet::LoadFilterSettings() {
    // One filter for every connection (and the ignore lists with it).
    Feed().LoadFilterSettings();
}

void CPageTelnet::ShowSettingsNotices() {
    for (const QString& notice : settings_.notices)
        Terminal().AppendToTerminal(
            ToLatin1String(QStringLiteral("*** ") + notice + QStringLiteral(" ***\r\n")));
    settings_.notices.clear();
}

void CPageTelnet::SetFindMode(bool on) {
    findMode_ = on;
    // Find mode swaps the command line and Send for the find field, Whole Word and Find in the
    // same place.
    command_->setVisible(!on);
    send_->setVisible(!on);
    find_->setVisible(on);
    findText_->setVisible(on);
    wholeWord_->setVisible(on);
    OnSize(width(), height());
}

void CPageTelnet::FindInLog(const QString& text) {
    // Whole Word counts only once the checkbox exists.
    Terminal().FindInLog(ToLatin1String(text), wholeWord_ && wholeWord_->isChecked());
}

void CPageTelnet::ClearText() {
    Terminal().ClearText();
    Feed().ClearAnnouncements();
}

const TerminalStyles& CPageTelnet::Styles() const { return settings_.styles; }

void CPageTelnet::ShowTerminalMenu(const QPoint& globalPosition) {
    TerminalView& terminal = Terminal();
    ClusterFeed& feed = Feed();
    const auto items =
        terminal.ContextMenuItems(!feed.Spots().empty(), !feed.Announcements().empty());
    // With no items there is no menu at all, not even the Tune entry.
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
    const std::string line = terminal.LineAt(globalPosition);
    if (line.starts_with("DX de ")) {
        menu.addSeparator();
        QAction* tune = menu.addAction(QStringLiteral("Tune radio"));
        tune->setData(static_cast<int>(ID_TUNE_RADIO));
        // Offered for every "DX de " line, but enabled only while rig control is on.
        tune->setEnabled(station::RigControlOn());
    }
    // A menu hook, when set, picks the action in place of the pop-up menu.
    QAction* chosen = menuHook_ ? menuHook_(menu) : menu.exec(globalPosition);
    if (!chosen) return;
    switch (chosen->data().toInt()) {
        case ID_TUNE_RADIO:
            feed.TuneRadio(line);
            return;
        case TerminalView::ID_DXCC: {
            const std::string call = terminal.SelectedText();
            // Nothing happens without a selection or without routes to the main window.
            if (call.empty() || !Routes()) return;
            Routes()->LookUpCallsign(FromLatin1(call));
            return;
        }
        case TerminalView::ID_COPY_AS_TEXT:
            terminal.CopySelectionAsText();
            return;
        default:
            // Any other id is a page command and goes through OnCommand().
            OnCommand(chosen->data().toInt());
    }
}

// --- Log files --------------------------------------------------------------------------

void CPageTelnet::SaveFile(log_file::Kind kind) {
    QByteArray content;
    switch (kind) {
        case log_file::Kind::Log: {
            std::string text = Terminal().Text();
            content = QByteArray(text.data(), static_cast<qsizetype>(text.size()));
            break;
        }
        case log_file::Kind::Spots:
            // The one list of every connection's spots.
            content = log_file::SpotsContent(Feed().Spots());
            break;
        case log_file::Kind::Announcements:
            content = log_file::AnnouncementsContent(Feed().Announcements());
            break;
    }
    // When there is nothing to save, the user is told and no file dialog opens.
    if (content.isEmpty()) {
        ShowMessageBox(BoxParent(), log_file::kNothingToSave, BoxIcon::Information);
        return;
    }
    // One timestamp is used for both the suggested file name and the footer, so the two always
    // agree.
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
    // Cleared first, so a cancelled file dialog leaves no earlier path.
    logPath_.clear();
    dialogs::CWFileDialog chooser(BoxParent());
    chooser.SetFilter(log_file::kFilter);
    if (chooser.DoModal() != QDialog::Accepted) return;
    ReplayLater(chooser.GetPathName());
}

void CPageTelnet::ReplayLater(const QString& path) {
    logPath_ = path;
    // The replay starts a second later from the single-shot timer. An empty path starts nothing.
    if (!logPath_.isEmpty()) replayTimer_.start(1000);
}

void CPageTelnet::ReplayLog() {
    replayTimer_.stop();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The replay is kept within one connection's share of lines.
    const bool read = Feed().ReplayLog(logPath_, TerminalLineShare());
    // The replayed text has come to rest: the terminal goes back to its line limit exactly.
    Terminal().RestartScrollTimer();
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

bool CPageTelnet::SingleConnectionBusy() const { return !feeds_ && Feed().Session().IsBusy(); }

void CPageTelnet::Connect() {
    if (SingleConnectionBusy()) {
        ShowMessageBox(BoxParent(), QStringLiteral("Orvale is alredy connected"),
                       BoxIcon::Information);
        return;
    }
    CConnectDialog dialog(BoxParent());
    if (RunModal(dialog) != QDialog::Accepted) return;
    StartConnection(dialog.Name(), dialog.Host(), dialog.Port());
}

void CPageTelnet::ConnectTo(const QString& clusterName) {
    if (SingleConnectionBusy()) {
        ShowMessageBox(BoxParent(), QStringLiteral("Orvale is alredy connected"),
                       BoxIcon::Information);
        return;
    }
    CConnectDialog dialog(BoxParent());
    dialog.Choose(clusterName);
    // The name is looked up without the dialog being shown, so an unknown name ends at the
    // empty-host check in StartConnection().
    StartConnection(dialog.Name(), dialog.Host(), dialog.Port());
}

void CPageTelnet::ConnectAtStart() {
    if (!feeds_) return;
    ClusterSettings settings;
    settings.Load();
    for (const QString& name : settings.connectAtStart)
        if (!feeds_->InUse(name)) ConnectTo(name);
}

ClusterFeed* CPageTelnet::FeedFor(const QString& name) {
    ClusterFeed* feed = nullptr;
    if (!feeds_)
        feed = Feed().Session().IsBusy() ? nullptr : &Feed();
    else
        feed = feeds_->FeedFor(name);
    if (!feed)
        ShowMessageBox(BoxParent(), QStringLiteral("Orvale is alredy connected"),
                       BoxIcon::Information);
    return feed;
}

void CPageTelnet::StartConnection(const QString& name, const QString& host, unsigned port) {
    // An unknown cluster arrives with an empty host. A port below 10 is refused as well.
    if (host.isEmpty() || port < 10) {
        ShowMessageBox(BoxParent(),
                       QStringLiteral("Orvale has failed to continue because the URL and Port data "
                                      "was not found."),
                       BoxIcon::Information);
        return;
    }
    // A reconnection may have started while the connect dialog was open; in the window
    // each cluster gets one connection, and a new one its own feed.
    ClusterFeed* feed = FeedFor(name);
    if (!feed) return;
    feed->Session().Connect(name, host, port);
    // The connection that holds the feed comes to the front.
    for (std::size_t i = 0; i < connections_.size(); ++i)
        if (&connections_[i]->Feed() == feed) ShowConnection(i);
}

void CPageTelnet::ConnectionStateChanged(FeedTerminal& connection) {
    // Tabs change for any connection's state, but the caption and menu follow only the shown one.
    UpdateTabs();
    if (&connection != &Shown()) return;
    const ClusterSession& session = connection.Feed().Session();
    // The caption is left alone while connecting. Afterwards it becomes the cluster name, or
    // "Cluster" when not connected.
    if (session.GetState() != ClusterSession::State::Connecting && Routes())
        Routes()->SetPageCaption(PageId::Cluster, session.IsConnected()
                                                      ? session.ClusterName()
                                                      : QStringLiteral("Cluster"));
    UpdateMenuState();
}

void CPageTelnet::Disconnect() { Feed().Session().Disconnect(); }

void CPageTelnet::DisconnectAll() {
    for (const auto& connection : connections_) {
        ClusterSession& session = connection->Feed().Session();
        // Connections that are neither connected nor waiting to reconnect are left untouched.
        if (session.IsConnected() ||
            session.GetState() == ClusterSession::State::WaitingToReconnect)
            session.Disconnect();
    }
}

ClusterSession::SendResult CPageTelnet::SendTypedCommand(const QString& text) {
    // Empty text is refused without touching the command line.
    if (text.isEmpty()) return ClusterSession::SendResult::Failed;
    // The text is put in unmasked and sent, and the line is cleared whatever the result, unlike a
    // typed Send that failed.
    SetCommandText(text, false);
    const ClusterSession::SendResult result = SendCommand();
    command_->clear();
    return result;
}

ClusterSession::SendResult CPageTelnet::SendCommand() {
    const ClusterSession::SendResult result = Feed().Session().SendCommand(command_->text());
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

// A keep-alive throws away the pending command line of its connection: the kept copy when it is
// hidden, the visible line when it is shown.
void CPageTelnet::ConnectionKeepAliveSent(FeedTerminal& connection) {
    if (&connection != &Shown()) {
        connection.KeptCommandLine() = {};
        return;
    }
    command_->clear();
    command_->setEchoMode(QLineEdit::Normal);
    command_->setFocus();
}

void CPageTelnet::ConnectionNeedsCallsign(FeedTerminal& connection) {
    // The question is about this connection: its terminal is the one to watch.
    const int index = IndexOf(connection);
    // The asking connection is shown before the message, so the user sees which node asked.
    if (index >= 0) ShowConnection(static_cast<std::size_t>(index));
    // Asked outside the processing of the received text, which waits for the answer.
    ShowMessageBox(BoxParent(), QStringLiteral("Please enter your callsign."),
                   BoxIcon::Exclamation);
    ShowOptions();
    // Reported as answered even when Options was cancelled, so the waiting connection always goes
    // on.
    connection.Feed().Session().CallsignAnswered();
}

void CPageTelnet::ConnectionCommandLine(FeedTerminal& connection, const QString& text,
                                        bool secret) {
    // A node asks for something (a password): its connection comes to the front, so that
    // what the user types goes to that node and no other.
    const int index = IndexOf(connection);
    if (index >= 0) ShowConnection(static_cast<std::size_t>(index));
    // The text lands on the now shown connection, masked when secret.
    SetCommandText(text, secret);
}

void CPageTelnet::SetCommandText(const QString& text, bool secret) {
    command_->setEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    command_->setText(text);
}

// --- Layout and exit --------------------------------------------------------------------

void CPageTelnet::OnSize(int cx, int cy) {
    // Nothing is laid out before OnCreatePage() has made the controls.
    if (!send_) return;
    // Measured once, with a floor of 48x24.
    if (buttonSize_.isEmpty()) {
        QSize hint = send_->sizeHint();
        buttonSize_ = QSize(std::max(hint.width(), 48), std::max(hint.height(), 24));
    }
    const int w = buttonSize_.width();
    const int h = buttonSize_.height();
    // For example, at 400x300 with a 48x24 button, Send and Find sit at (347, 271) and the command
    // line is 337 wide. The find field and Whole Word get half = 166 each, the checkbox starting
    // at x = 176.
    send_->setGeometry(cx - w - 5, cy - h - 5, w, h);
    find_->setGeometry(cx - w - 5, cy - h - 5, w, h);
    command_->setGeometry(5, cy - h - 5, cx - w - 15, h);
    const int half = (cx - w - 20) / 2;
    findText_->setGeometry(5, cy - h - 5, half, h);
    wholeWord_->setGeometry(half + 10, cy - h - 5, half, h);
    // With several connections their tabs take a row above the terminal.
    int top = 2;
    if (tabs_ && !tabs_->isHidden()) {
        const int tabHeight = tabs_->sizeHint().height();
        tabs_->setGeometry(1, top, cx - 2, tabHeight);
        top += tabHeight;
    }
    for (const auto& connection : connections_)
        if (QWidget* view = connection->Terminal().View())
            view->setGeometry(1, top, cx - 2, cy - h - 10 - top);
    if (command_->isVisible())
        command_->setFocus();
    else
        findText_->setFocus();
}

bool CPageTelnet::QueryExit(bool ask) {
    // The terminal choices are saved before asking, so they are kept even when the user stays.
    settings_.wordWrap = wordWrap_;
    settings_.SaveTerminalChoices();
    bool connected = false;
    for (const auto& connection : connections_)
        connected = connected || connection->Feed().Session().IsConnected();
    // Nothing reconnects after the program's end.
    auto endAll = [this] {
        for (const auto& connection : connections_) connection->Feed().Session().EndForExit();
    };
    // With nothing connected there is no question; every session is ended, so a waiting
    // reconnection cannot start after exit.
    if (!connected) {
        endAll();
        return true;
    }
    // The user is asked only when asked for and only when a connection is connected. Anything but
    // Yes keeps the program running and the sessions as they are.
    if (ask && ShowMessageBox(BoxParent(),
                              QStringLiteral("Orvale is still connected.\r\nDo you want to close "
                                             "the program anyway?"),
                              BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return false;
    endAll();
    return true;
}

// The menu is brought up to date each time it is about to open.
void CPageTelnet::InitMenu(QMenu*, int) { UpdateMenuState(); }
