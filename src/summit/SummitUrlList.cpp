/*
 * Reads the url/summit.txt list into entries, one per kept line, and answers three questions from
 * them: which names the page chooser lists, which URL a chosen name has, and which entries replace
 * the built-in listing, spot-form and search-form addresses. Load reads the file and FromBytes
 * parses it; the queries only walk the parsed entries in file order.
 */
#include "SummitUrlList.h"

#include <QFile>

#include "platform/ProgramFolder.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"

QString DefaultSpotsUrl() {
    return QStringLiteral("http://") + kDxSummitHost +
           QStringLiteral("/DxSpots.aspx?count=25&range=1");
}
QString DefaultPostUrl() {
    return QStringLiteral("http://") + kDxSummitHost + QStringLiteral("/SendSpot.aspx");
}
QString DefaultSearchUrl() {
    return QStringLiteral("http://") + kDxSummitHost + QStringLiteral("/Search.aspx");
}

QString SummitUrlList::DefaultPath() { return platform::UrlFile(QStringLiteral("summit.txt")); }

// An unreadable file returns a default list whose Loaded() is false; a readable but empty file
// still parses, so Loaded() is true.
SummitUrlList SummitUrlList::Load(const QString& path) {
    const platform::FileBytes file = platform::ReadSmallFile(path, platform::kListFileCap);
    if (!file) return {};
    return FromBytes(file.bytes);
}

SummitUrlList SummitUrlList::FromBytes(const QByteArray& bytes) {
    SummitUrlList list;
    list.loaded_ = true;
    // Lines are split at LF; CR is the separator only once no LF remains, so lines of a CR LF file
    // keep their trailing CR in `line`. Text ending in a separator yields a final empty entry
    // without "=", which no query picks.
    QString text = platform::FromLatin1(std::string_view(bytes.constData(), bytes.size()));
    qsizetype pos = 0;
    bool last = false;
    while (!last) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), pos);
        if (end < 0) end = text.indexOf(QLatin1Char('\r'), pos);
        QString line;
        if (end < 0) {
            line = text.mid(pos);
            last = true;
        } else {
            line = text.mid(pos, end - pos);
            pos = end + 1;
        }
        // The '#' test and the length limit apply to the untrimmed line, so an indented '#' line
        // is kept.
        if (line.size() > kMaxLineLength || line.startsWith(QLatin1Char('#'))) continue;
        SummitUrlEntry entry;
        entry.line = line;
        qsizetype equals = line.indexOf(QLatin1Char('='));
        entry.hasEquals = equals >= 0;
        entry.name = (equals >= 0 ? line.left(equals) : line).trimmed();
        entry.url = equals >= 0 ? line.mid(equals + 1).trimmed() : QString();
        list.entries_.push_back(std::move(entry));
    }
    return list;
}

// The '*' test is on the untrimmed line, so special entries such as "*Post=..." stay out of the
// chooser.
QStringList SummitUrlList::ChooserNames() const {
    QStringList names;
    for (const SummitUrlEntry& e : entries_)
        if (e.hasEquals && !e.line.startsWith(QLatin1Char('*'))) names << e.name;
    return names;
}

QString SummitUrlList::UrlOf(const QString& name) const {
    for (const SummitUrlEntry& e : entries_)
        if (e.hasEquals && e.name == name) return e.url;
    return {};
}

void SummitUrlList::ApplySpecialUrls(QString& spotsUrl, QString& postUrl,
                                     QString& searchUrl) const {
    // Each match overwrites the earlier one, so the last matching line in the file wins. The tests
    // are case-sensitive and match anywhere in the line.
    for (const SummitUrlEntry& e : entries_) {
        // Trimmed, unlike the stored line: a CR left by a CR LF file would break the URL.
        QString value = e.hasEquals ? e.url : e.line.trimmed();
        if (e.line.contains(QLatin1String("25DX")))
            spotsUrl = value;
        else if (e.line.contains(QLatin1String("*Post")))
            postUrl = value;
        else if (e.line.contains(QLatin1String("*Search")))
            searchUrl = value;
    }
}

void LoadSpecialUrls(QString& spotsUrl, QString& postUrl, QString& searchUrl, const QString& path) {
    SummitUrlList::Load(path).ApplySpecialUrls(spotsUrl, postUrl, searchUrl);
}
