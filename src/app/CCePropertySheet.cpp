#include "CCePropertySheet.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "AboutBox.h"
#include "cluster/CPageTelnet.h"
#include "prefix/CPageInfo.h"
#include "spots/CPageTable.h"
#include "station/StationServices.h"
#include "summit/CPageSend.h"
#include "summit/CPageSummit.h"

using namespace platform;

CCePropertySheet::CCePropertySheet(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Orvale"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabs_ = new QTabWidget(central);
    tabs_->setTabPosition(QTabWidget::South);
    tabs_->setDocumentMode(true);
    tabs_->setAccessibleName(QStringLiteral("Pages"));
    commandBars_ = new QStackedWidget(central);
    commandBars_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    layout->addWidget(tabs_, 1);
    layout->addWidget(commandBars_);
    setCentralWidget(central);
    resize(480, 640);
    connect(tabs_, &QTabWidget::currentChanged, this, &CCePropertySheet::OnPageActivated);
    pageTimer_.setSingleShot(true);
    pageTimer_.setInterval(3000);
    connect(&pageTimer_, &QTimer::timeout, this, &CCePropertySheet::CreateLatePages);
    // The radio and desktop notifications, for every page; news in the status line.
    new station::StationServices(this);
}

CCePropertySheet::~CCePropertySheet() {
    pageTimer_.stop();
    // Pages go in reverse order: the Cluster page, which others address, goes last.
    disconnect(tabs_, nullptr, this, nullptr);
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) delete *it;
    pages_.clear();
}

void CCePropertySheet::AddPage(CPropertyPage* page) {
    page->AttachToSheet(this, static_cast<int>(pages_.size()));
    pages_.push_back(page);
    tabs_->addTab(page, page->Caption());
}

void CCePropertySheet::AddStandardPages() {
    AddPage(new CPageTelnet);
    AddPage(new CPageTable);
    AddPage(new CPageSend);
    AddPage(new CPageInfo);
    AddPage(new CPageSummit);
}

CPropertyPage* CCePropertySheet::Page(int index) const {
    if (index < 0 || index >= PageCount()) return nullptr;
    return pages_[static_cast<std::size_t>(index)];
}

void CCePropertySheet::OnPageActivated(int index) {
    CPropertyPage* page = Page(index);
    if (!page || !started_) return;
    page->EnsureCreated();
    if (QWidget* bar = page->CommandBar()) {
        if (commandBars_->indexOf(bar) < 0) commandBars_->addWidget(bar);
        commandBars_->setCurrentWidget(bar);
    }
}

void CCePropertySheet::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!started_) {
        started_ = true;
        OnPageActivated(tabs_->currentIndex());
        pageTimer_.start();
    }
}

// Makes sure the Spots and Summit pages exist before the first spot or download arrives.
void CCePropertySheet::CreateLatePages() {
    setUpdatesEnabled(false);
    const int active = tabs_->currentIndex();
    for (int index : {1, 4})
        if (index < PageCount()) SetActivePage(index);
    SetActivePage(active);
    setUpdatesEnabled(true);
}

void CCePropertySheet::SetPageCaption(int index, const QString& text) {
    if (index >= 0 && index < PageCount()) tabs_->setTabText(index, text);
}

void CCePropertySheet::SetActivePage(int index) {
    if (index >= 0 && index < PageCount()) {
        tabs_->setCurrentIndex(index);
        OnPageActivated(index);
    }
}

int CCePropertySheet::GetActiveIndex() const { return tabs_->currentIndex(); }

WindowHandle CCePropertySheet::PageHandle(int index) const {
    CPropertyPage* page = Page(index);
    return page ? page->Handle() : 0;
}

void CCePropertySheet::RequestExit() {
    if (exitRequested_) return;
    started_ = true;
    if (Page(0)) Page(0)->EnsureCreated();
    if (SendMessage(PageHandle(0), WM_PAGE_QUERYEXIT) != 0) Finish();
}

void CCePropertySheet::EndWithoutQuestion() {
    if (exitRequested_) return;
    started_ = true;
    if (Page(0)) Page(0)->EnsureCreated();
    SendMessage(PageHandle(0), WM_PAGE_QUERYEXIT, kExitWithoutQuestion);
    Finish();
}

void CCePropertySheet::Finish() {
    exitRequested_ = true;
    emit ExitAccepted();
    close();
}

void CCePropertySheet::ShowAbout() {
    AboutBox box(this);
    box.exec();
}

void CCePropertySheet::InitMenuPopup(QMenu* menu, int index) {
    SendMessage(PageHandle(GetActiveIndex()), WM_PAGE_INITMENU, static_cast<std::uintptr_t>(index),
                reinterpret_cast<std::intptr_t>(menu));
}

std::intptr_t CCePropertySheet::OnMessage(unsigned message, std::uintptr_t, std::intptr_t) {
    if (message != WM_GET_TRAFFIC) return 0;
    const int active = GetActiveIndex();
    if (active == 0) return SendMessage(PageHandle(0), WM_GET_TRAFFIC);
    if (active == 4) return SendMessage(PageHandle(4), WM_GET_TRAFFIC);
    // Elsewhere: the Summit page's count when the cluster has none.
    std::intptr_t cluster = SendMessage(PageHandle(0), WM_GET_TRAFFIC);
    return cluster == 0 ? SendMessage(PageHandle(4), WM_GET_TRAFFIC) : 0;
}

void CCePropertySheet::closeEvent(QCloseEvent* event) {
    if (exitRequested_) {
        event->accept();
        return;
    }
    // Closing the window is Exit: the Cluster page may refuse it.
    event->ignore();
    RequestExit();
}

void CCePropertySheet::keyPressEvent(QKeyEvent* event) {
    // Enter and Escape never close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}
