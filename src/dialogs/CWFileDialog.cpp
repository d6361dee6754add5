/*
 * A touch-sized file chooser: a folder tree above a file list in a splitter, plus a name field and
 * a file-type box. The widgets forward to chooser_, which holds the folder, filter, sort order and
 * result, and FileListModel rebuilds the list from it on each Reload. The setters must come before
 * DoModal, because Prepare reads the name and the types once, builds the root and Home items and
 * selects the starting folder. The tree reads each folder's subfolders once, on the first expand
 * or when SelectFolder walks through it. PressOk lets chooser_ judge the typed name, saves the
 * folder for the next opening and accepts.
 */
#include "CWFileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDevice>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScroller>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "ChooserSettings.h"
#include "FileListModel.h"
#include "ModalDriver.h"
#include "platform/MessageBox.h"
#include "platform/Modal.h"

namespace dialogs {

namespace {

constexpr int kPathRole = Qt::UserRole;
// Stays false until AddSubfolders has read the folder, so each folder's children are added only
// once.
constexpr int kFilledRole = Qt::UserRole + 1;
// Fingers, not a stylus: controls and rows stay at least this tall.
constexpr int kTouchHeight = 36;

// Shows the busy cursor for one scope and restores it on every way out. Copies are barred because
// each set of the override needs exactly one restore.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The root is labelled as the desktop shows the file system's root, not by the machine.
const QString kRootLabel = QStringLiteral("/");

bool HasTouchScreen() {
    const auto devices = QInputDevice::devices();
    return std::any_of(devices.begin(), devices.end(), [](const QInputDevice* device) {
        return device->type() == QInputDevice::DeviceType::TouchScreen;
    });
}

// A control keeps its natural height when that is taller: a hint of 24 becomes 36, and a hint of
// 40 stays 40.
void MakeTouchHigh(QWidget* widget) {
    widget->setMinimumHeight(std::max(widget->sizeHint().height(), kTouchHeight));
}

}  // namespace

CWFileDialog::CWFileDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select File"));

    name_ = new QLineEdit(this);
    name_->setMaxLength(260);
    name_->setAccessibleName(QStringLiteral("File name"));
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    newFolder_ = new QPushButton(QStringLiteral("New Folder..."), this);
    newFolder_->setAutoDefault(false);
    type_ = new QComboBox(this);
    type_->setAccessibleName(QStringLiteral("File type"));

    tree_ = new QTreeWidget;
    tree_->setAccessibleName(QStringLiteral("Folders"));
    tree_->setHeaderHidden(true);
    tree_->setIconSize(QSize(24, 24));
    tree_->setUniformRowHeights(true);

    model_ = new FileListModel(chooser_, this);
    list_ = new QTreeView;
    list_->setAccessibleName(QStringLiteral("Files"));
    list_->setModel(model_);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setIconSize(QSize(24, 24));
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSortingEnabled(false);  // the chooser sorts; the header only reports taps
    QHeaderView* header = list_->header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    // Size and date keep room for their widest text and their title with its sort arrow;
    // the name takes what is left.
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::Fixed);
    SizeColumns();

    // A finger drags the tree and the list as it would any list on a touch screen. Only
    // where there is one: each grab costs a few bytes that Qt never gives back.
    if (HasTouchScreen()) {
        QScroller::grabGesture(tree_->viewport(), QScroller::TouchGesture);
        QScroller::grabGesture(list_->viewport(), QScroller::TouchGesture);
    }

    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->addWidget(tree_);
    splitter_->addWidget(list_);
    // Neither pane can be collapsed or shrunk below 50 pixels, so both stay reachable, and the two
    // share the height equally; the wide handle is sized for a finger.
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(14);
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 1);
    tree_->setMinimumHeight(50);
    list_->setMinimumHeight(50);

    for (QWidget* widget :
         {static_cast<QWidget*>(name_), static_cast<QWidget*>(ok_), static_cast<QWidget*>(cancel_),
          static_cast<QWidget*>(type_), static_cast<QWidget*>(newFolder_)}) {
        MakeTouchHigh(widget);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(3, 3, 3, 3);
    grid->setSpacing(3);
    grid->addWidget(name_, 0, 0);
    grid->addWidget(ok_, 0, 1);
    grid->addWidget(type_, 1, 0);
    grid->addWidget(cancel_, 1, 1);
    grid->addWidget(splitter_, 2, 0, 1, 2);
    grid->addWidget(newFolder_, 3, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(2, 1);
    resize(480, 600);

    connect(ok_, &QPushButton::clicked, this, &CWFileDialog::PressOk);
    connect(cancel_, &QPushButton::clicked, this, &CWFileDialog::PressCancel);
    connect(newFolder_, &QPushButton::clicked, this, [this] { AskNewFolder(); });
    connect(tree_, &QTreeWidget::itemExpanded, this, &CWFileDialog::OnItemExpanded);
    connect(tree_, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { OnCurrentItemChanged(item); });
    connect(header, &QHeaderView::sectionClicked, this, &CWFileDialog::ClickHeader);
    connect(list_, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { TapFile(index.row()); });
    // A double tap fills the name from the row and then runs OK, as if the file had been chosen
    // and OK pressed.
    connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        TapFile(index.row());
        PressOk();
    });
    connect(type_, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        // Prepare's addItems and setCurrentText fire this before any folder is chosen. The guard
        // skips those reloads, and SelectFolder loads the list once Prepare is done.
        if (!prepared_) return;
        WaitCursor wait;
        chooser_.ChooseType(text);
        model_->Reload();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &CWFileDialog::SizeColumns);
}

// Fixes the size and date columns to the wider of their sample text and their title, plus 32
// pixels. For example, if 99999K measures 50 pixels and Size measures 30, the column gets 82. The
// date sample is the text chooser_ gives for one fixed date.
void CWFileDialog::SizeColumns() {
    const QFontMetrics metrics(list_->font());
    const QFontMetrics titles(list_->header()->font());
    // Room for the sort arrow and the cell's margins.
    constexpr int kSpare = 32;
    const int size = std::max(metrics.horizontalAdvance(QStringLiteral("99999K")),
                              titles.horizontalAdvance(QStringLiteral("Size")));
    const QString widestDate = chooser_.DateTextFor(QDate(2088, 12, 28));
    const int date = std::max(metrics.horizontalAdvance(widestDate),
                              titles.horizontalAdvance(QStringLiteral("Date")));
    list_->header()->resizeSection(1, size + kSpare);
    list_->header()->resizeSection(2, date + kSpare);
}

CWFileDialog::~CWFileDialog() = default;

// These setters take effect only before DoModal: Prepare reads the name, the type choices and the
// folder once, and returns early after that.
void CWFileDialog::SetInitialName(const QString& name) { chooser_.SetInitialName(name); }
void CWFileDialog::SetFilter(const QString& filter) { chooser_.SetFilter(filter); }
void CWFileDialog::SetOpenMode(bool openMode) { chooser_.SetOpenMode(openMode); }
void CWFileDialog::SetInitialFolder(const QString& folder) { initialFolder_ = folder; }

void CWFileDialog::SetModalHook(std::function<void(CWFileDialog&)> hook) {
    ModalDriver<CWFileDialog>::SetHook(std::move(hook));
}

int CWFileDialog::DoModal() {
    // Prepares the dialog before running it, so a test hook receives it with its tree, types and
    // list already filled.
    Prepare();
    return ModalDriver<CWFileDialog>::Run(*this);
}

QString CWFileDialog::GetPathName() const { return chooser_.ResultPath(); }

void CWFileDialog::Prepare() {
    if (prepared_) return;
    type_->addItems(chooser_.TypeChoices());
    type_->setCurrentText(chooser_.InitialType());
    // The caller's name goes in once: typing must survive a resize or a turn of the screen.
    if (!chooser_.InitialName().isEmpty()) name_->setText(chooser_.InitialName());

    const QFileIconProvider icons;
    folderIcon_ = icons.icon(QFileIconProvider::Folder);
    // The root item reads its subfolders at once and opens. Home is a second top-level item whose
    // subfolders wait for their first expand.
    rootItem_ = AddFolderItem(nullptr, kRootLabel, QStringLiteral("/"));
    rootItem_->setIcon(0, icons.icon(QFileIconProvider::Computer));
    AddSubfolders(rootItem_);
    rootItem_->setExpanded(true);
    homeItem_ = AddFolderItem(nullptr, QStringLiteral("Home"), QDir::homePath());
    homeItem_->setIcon(0, style()->standardIcon(QStyle::SP_DirHomeIcon));
    // Set before SelectFolder, which calls Prepare again and would otherwise recurse. It is also
    // set before the selection, so that OnCurrentItemChanged and the type box stop ignoring
    // changes.
    prepared_ = true;

    // The folder the user chose from last time, unless the caller names one.
    QString start = initialFolder_;
    if (start.isEmpty()) start = ChooserSettings::Load().lastFolder;
    if (start.isEmpty()) start = QDir::homePath();
    SelectFolder(start);
    name_->setFocus();
}

// Each new item shows an expand button without reading the disk. AddSubfolders drops the button
// once the folder proves empty.
QTreeWidgetItem* CWFileDialog::AddFolderItem(QTreeWidgetItem* parent, const QString& text,
                                             const QString& path) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
    item->setText(0, text);
    item->setIcon(0, folderIcon_);
    item->setData(0, kPathRole, FolderPath(path));
    item->setData(0, kFilledRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

// Lists the folder through Subfolders and adds one child per name, with the name joined onto the
// folder's path. It then marks the item filled and returns the number of names.
int CWFileDialog::AddSubfolders(QTreeWidgetItem* item) {
    WaitCursor wait;
    const QString path = item->data(0, kPathRole).toString();
    const QStringList names = Subfolders(path);
    for (const QString& name : names) AddFolderItem(item, name, path + name);
    item->setData(0, kFilledRole, true);
    // An empty folder loses its expand button once it has been looked into.
    if (item->childCount() == 0) {
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    return static_cast<int>(names.size());
}

void CWFileDialog::OnItemExpanded(QTreeWidgetItem* item) {
    if (!item->data(0, kFilledRole).toBool()) AddSubfolders(item);
}

void CWFileDialog::OnCurrentItemChanged(QTreeWidgetItem* item) {
    if (!item || !prepared_) return;
    WaitCursor wait;
    chooser_.SelectFolder(item->data(0, kPathRole).toString());
    model_->Reload();
}

// Starts from the Home item when the cleaned absolute path lies under home, and from the root
// otherwise, matching one name at a time and reading each level on the way. For home plus
// logs/old, it finds logs under Home and then old under that. A missing name stops the walk: the
// deepest item reached is selected and the result is false.
bool CWFileDialog::SelectFolder(const QString& folder) {
    Prepare();
    const QString target = FolderPath(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
    const QString home = FolderPath(QDir::homePath());
    QTreeWidgetItem* item = rootItem_;
    QString base = QStringLiteral("/");
    if (target.startsWith(home)) {
        item = homeItem_;
        base = home;
    }
    bool reached = true;
    const QStringList parts = target.mid(base.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (!item->data(0, kFilledRole).toBool()) AddSubfolders(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i) {
            if (item->child(i)->text(0) == part) next = item->child(i);
        }
        // A hidden folder asked for by name still gets its item.
        const QString path = item->data(0, kPathRole).toString() + part;
        if (!next && QFileInfo(path).isDir()) next = AddFolderItem(item, part, path);
        if (!next) {
            reached = false;
            break;
        }
        item->setExpanded(true);
        item = next;
    }
    // setCurrentItem signals nothing for the item that is already current, so the list is reloaded
    // directly and always matches the folder asked for.
    if (tree_->currentItem() == item) {
        OnCurrentItemChanged(item);
    } else {
        tree_->setCurrentItem(item);
    }
    tree_->scrollToItem(item);
    return reached;
}

void CWFileDialog::SetName(const QString& name) { name_->setText(name); }
QString CWFileDialog::Name() const { return name_->text(); }

void CWFileDialog::PressOk() {
    // chooser_ decides whether the typed name closes the dialog. The callback asks the replace
    // question and returns true only for Yes; a false result from Ok keeps the dialog open.
    const bool close = chooser_.Ok(name_->text(), [this](const QString&) {
        return platform::ShowMessageBox(
                   this,
                   QStringLiteral("Selected file already exists.\nDo you want to replace it?"),
                   platform::BoxIcon::Question,
                   platform::BoxButtons::YesNo) == platform::BoxAnswer::Yes;
    });
    if (!close) return;
    // Prepare starts from this saved folder next time when the caller names none.
    ChooserSettings{chooser_.Folder()}.Save();
    accept();
}

// Makes a folder with the trimmed name under the current tree item. An empty name or no current
// item returns false without a message; a slash, . or .., or a failed mkdir shows an error
// instead.
bool CWFileDialog::MakeFolder(const QString& name) {
    QTreeWidgetItem* item = tree_->currentItem();
    const QString trimmed = name.trimmed();
    if (!item || trimmed.isEmpty()) return false;
    const QString parent = item->data(0, kPathRole).toString();
    const QString path = parent + trimmed;
    if (trimmed.contains(QLatin1Char('/')) || trimmed == QLatin1String(".") ||
        trimmed == QLatin1String("..") || !QDir(parent).mkdir(trimmed)) {
        platform::ShowMessageBox(this, QStringLiteral("The folder %1 could not be made.").arg(path),
                                 platform::BoxIcon::Error);
        return false;
    }
    // The new folder shows in the tree at once, selected.
    if (!item->data(0, kFilledRole).toBool()) AddSubfolders(item);
    // A parent read just above picks the new folder up from the disk. A parent that was read
    // earlier gets the new child through SelectFolder's isDir check.
    SelectFolder(path);
    return true;
}

void CWFileDialog::AskNewFolder() {
    QInputDialog ask(this);
    ask.setWindowTitle(QStringLiteral("New Folder"));
    ask.setLabelText(QStringLiteral("Folder name:"));
    ask.setTextValue(QStringLiteral("New Folder"));
    if (platform::RunModal(ask) != QDialog::Accepted) return;
    MakeFolder(ask.textValue());
}

void CWFileDialog::ClickHeader(int column) {
    chooser_.ClickHeader(column);
    model_->Reload();
    ShowSortArrow();
}

void CWFileDialog::ShowSortArrow() {
    // SortColumn is signed and one-based: 0 hides the arrow, +n sorts section n - 1 ascending and
    // -n sorts it descending. For example, -2 shows a descending arrow on the size column.
    const int sortColumn = chooser_.SortColumn();
    QHeaderView* header = list_->header();
    header->setSortIndicatorShown(sortColumn != 0);
    if (sortColumn != 0) {
        header->setSortIndicator(std::abs(sortColumn) - 1,
                                 sortColumn > 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
}

void CWFileDialog::ChooseType(const QString& typeText) {
    // Text that is not in the box is ignored. A change fires currentTextChanged, which reloads the
    // list once the dialog is prepared.
    const int index = type_->findText(typeText);
    if (index >= 0) type_->setCurrentIndex(index);
}

QStringList CWFileDialog::TypeChoices() const {
    QStringList choices;
    for (int i = 0; i < type_->count(); ++i) choices.append(type_->itemText(i));
    return choices;
}

QString CWFileDialog::CurrentType() const { return type_->currentText(); }

void CWFileDialog::TapFile(int row) {
    // Rows outside chooser_'s count are ignored; a valid row copies that file's name into the name
    // field.
    if (row >= 0 && row < chooser_.RowCount()) name_->setText(chooser_.Row(row).name);
}

}  // namespace dialogs
