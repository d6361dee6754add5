// The user's list of DX Summit pages (url/summit.txt): the names the chooser offers, their
// URLs and the special entries for the default listing, the spot form and the search form.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

struct SummitUrlEntry {
    QString line;  // the line as read (neither ignored nor trimmed)
    QString name;  // text before the first "=", trimmed
    QString url;   // text after the first "=", trimmed
    bool hasEquals = false;
};

class SummitUrlList {
public:
    // url/summit.txt of the program folder.
    static QString DefaultPath();
    // A missing or unreadable file gives an empty list.
    static SummitUrlList Load(const QString& path = DefaultPath());
    static SummitUrlList FromBytes(const QByteArray& bytes);

    bool Loaded() const { return loaded_; }
    // The names the chooser offers, in file order.
    QStringList ChooserNames() const;
    // The URL of the first entry with exactly this name; empty when none has it.
    QString UrlOf(const QString& name) const;

    // Replaces the three URLs by the file's special entries; those without one keep theirs.
    void ApplySpecialUrls(QString& spotsUrl, QString& postUrl, QString& searchUrl) const;

    static constexpr int kMaxLineLength = 100;

private:
    bool loaded_ = false;
    std::vector<SummitUrlEntry> entries_;  // lines not ignored, in file order
};

// The built-in addresses of the DX Summit server, used until summit.txt names others.
inline const QString kDxSummitHost = QStringLiteral("www.dxsummit.fi");
QString DefaultSpotsUrl();
QString DefaultPostUrl();
QString DefaultSearchUrl();

// Run by the Summit page once when it is created.
void LoadSpecialUrls(QString& spotsUrl, QString& postUrl, QString& searchUrl,
                     const QString& path = SummitUrlList::DefaultPath());
