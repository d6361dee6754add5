/*
 * Lets the user pick a cluster by name from clusters.txt and turns that name into the host and
 * port of its entry. The constructor fills the list and preselects the stored last server.
 * Choose() does the lookup and stores the name as the last server, and accept() runs Choose() on
 * the current item. Choose() is also meant to be run on its own for a given name, without the
 * dialog being shown.
 */
#include "CConnectDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>

#include "ClusterList.h"
#include "ClusterSettings.h"
#include "platform/ProgramFolder.h"

CConnectDialog::CConnectDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Connect"));
    auto* layout = new QVBoxLayout(this);
    list_ = new QComboBox(this);
    list_->setAccessibleName(QStringLiteral("Cluster"));
    list_->setEditable(false);
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Connect"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CConnectDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    QStringList names;
    for (const ClusterEntry& e :
         cluster_list::Read(platform::UrlFile(QStringLiteral("clusters.txt"))))
        names << e.name;
    // Sorted without regard to case, so "dxc" and "DXC" stand together whatever their order in the
    // file.
    names.sort(Qt::CaseInsensitive);
    list_->addItems(names);
    if (list_->count() > 0) {
        // Falls back to the first name when no last server is stored or it is no longer in the
        // list.
        int selected = 0;
        ClusterSettings settings;
        settings.Load();
        if (!settings.lastServer.isEmpty()) {
            int match = list_->findText(settings.lastServer, Qt::MatchFixedString);  // ignores case
            if (match >= 0) selected = match;
        }
        list_->setCurrentIndex(selected);
    }
}

void CConnectDialog::Choose(const QString& text) {
    const QString path = platform::UrlFile(QStringLiteral("clusters.txt"));
    // A name of two characters or fewer sets nothing. A name that is not found sets the name but
    // leaves host_ empty and port_ at 23.
    if (text.size() > 2) {
        name_ = text;
        if (auto e = cluster_list::Find(cluster_list::Read(path), text)) {
            host_ = e->host;
            port_ = static_cast<unsigned>(e->port);
        }
    }
    // The last server is stored even when the name has no entry, but only if clusters.txt exists
    // at all.
    if (!text.isEmpty() && QFile::exists(path)) {
        ClusterSettings settings;
        settings.lastServer = text;
        settings.SaveLastServer();
    }
}

void CConnectDialog::accept() {
    // With an empty list nothing is chosen, yet the dialog still accepts, so the caller gets an
    // empty host.
    if (list_->currentIndex() >= 0) Choose(list_->currentText());
    QDialog::accept();
}
