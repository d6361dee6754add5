// summit.txt: the chooser's names, the special entries and the chooser dialog with its
// remembered choice.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include "platform/Registry.h"
#include "summit/CSummitUrlDialog.h"
#include "summit/JsonListing.h"
#include "summit/SummitUrlList.h"
#include "support/HttpTestServer.h"
#include "support/TempHome.h"

namespace {

const QByteArray kFile =
    "# comment with 25DX=http://comment/\n"
    "Spots 25DX=http://s/DxSpots.aspx?count=25\r\n"
    "Announcements = http://s/Announcements.aspx?count=25 \n"
    "*Post=http://s/SendSpot.aspx\n"
    "*Search=http://s/Search.aspx\n"
    "no equals sign\n"
    "Twin=http://s/first\n"
    "Twin=http://s/second\n"
    "Long=" +
    QByteArray(96, 'x') +
    "\n"  // 101 characters: ignored
    "Fits=" +
    QByteArray(95, 'y') +
    "\n"  // 100 characters: kept
    "Empty=\n"
    "Last=http://s/last";  // no line break at the end

QString WriteFile(const QTemporaryDir& dir, const QByteArray& bytes) {
    QString path = dir.filePath("summit.txt");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

}  // namespace

TEST(SummitUrlList, ChooserNamesAndUrls) {
    SummitUrlList list = SummitUrlList::FromBytes(kFile);
    EXPECT_EQ(list.ChooserNames(), (QStringList{"Spots 25DX", "Announcements", "Twin", "Twin",
                                                "Fits", "Empty", "Last"}));
    EXPECT_EQ(list.UrlOf("Announcements"), "http://s/Announcements.aspx?count=25");
    EXPECT_EQ(list.UrlOf("Twin"), "http://s/first");  // the first of two equal names
    EXPECT_EQ(list.UrlOf("twin"), "");                // names match exactly
    EXPECT_EQ(list.UrlOf("Last"), "http://s/last");
    EXPECT_EQ(list.UrlOf("Empty"), "");
    EXPECT_EQ(list.UrlOf("Long"), "");
    EXPECT_EQ(list.UrlOf("*Search"), "http://s/Search.aspx");  // listed nowhere, still found
}

TEST(SummitUrlList, SpecialEntries) {
    QString spots = "builtin-spots", post = "builtin-post", search = "builtin-search";
    SummitUrlList::FromBytes(kFile).ApplySpecialUrls(spots, post, search);
    EXPECT_EQ(spots, "http://s/DxSpots.aspx?count=25");  // the CR of its line is not kept
    EXPECT_EQ(post, "http://s/SendSpot.aspx");
    EXPECT_EQ(search, "http://s/Search.aspx");

    // Later lines replace earlier ones; "25DX" wins over "*Post" on one line; missing entries
    // and comments leave the built-in value.
    spots = "builtin-spots", post = "builtin-post", search = "builtin-search";
    SummitUrlList::FromBytes("a 25DX=http://one\n*Post 25DX=http://two\n#*Search=http://c\n")
        .ApplySpecialUrls(spots, post, search);
    EXPECT_EQ(spots, "http://two");
    EXPECT_EQ(post, "builtin-post");
    EXPECT_EQ(search, "builtin-search");

    QTemporaryDir dir;
    LoadSpecialUrls(spots, post, search, dir.filePath("missing.txt"));
    EXPECT_EQ(search, "builtin-search");
}

TEST(SummitUrlList, ShippedFileOffersTheListingPages) {
    QString shipped = HttpTestServer::SupportFolder() + "/../../data/url/summit.txt";
    SummitUrlList list = SummitUrlList::Load(shipped);
    ASSERT_TRUE(list.Loaded()) << shipped.toStdString();
    EXPECT_EQ(list.ChooserNames(),
              (QStringList{"25 DX Spots (JSON)", "100 DX Spots (JSON)", "25DX Spots (web page)",
                           "100 DX Spots (web page)", "1000 DX Spots (web page)",
                           "Announcements (web page)", "WWV (web page)"}));
    // The first entries, which a new user is offered first, are the site's JSON spot list;
    // every name tells the JSON list from the HTML pages.
    EXPECT_TRUE(json_listing::IsJsonListingUrl(list.UrlOf("25 DX Spots (JSON)")));
    for (const QString& name : list.ChooserNames()) {
        const bool json = json_listing::IsJsonListingUrl(list.UrlOf(name));
        EXPECT_EQ(name.endsWith(" (JSON)"), json) << name.toStdString();
        EXPECT_EQ(name.endsWith(" (web page)"), !json) << name.toStdString();
    }
    QString spots, post, search;
    list.ApplySpecialUrls(spots, post, search);
    EXPECT_EQ(spots, DefaultSpotsUrl());
    EXPECT_EQ(post, DefaultPostUrl());
    EXPECT_EQ(search, DefaultSearchUrl());
}

TEST(SummitUrlDialog, RemembersTheChoice) {
    TempHome::ResetSettings();
    QTemporaryDir dir;
    QString path = WriteFile(dir, kFile);
    {
        CSummitUrlDialog dialog(nullptr, path);
        ASSERT_EQ(dialog.List()->count(), 7);
        EXPECT_EQ(dialog.List()->currentIndex(), 0);  // nothing remembered yet
        dialog.List()->setCurrentIndex(3);            // the second "Twin"
        dialog.Connect();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ChosenName(), "Twin");
        EXPECT_EQ(dialog.ChosenUrl(), "http://s/first");
    }
    auto key = platform::RegistryKey::Open(platform::kSummitKey);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->ReadString("LastSummitLink", 63).value_or(""), "Twin");
    {
        CSummitUrlDialog dialog(nullptr, path);
        EXPECT_EQ(dialog.List()->currentText(), "Twin");
        EXPECT_EQ(dialog.List()->currentIndex(), 2);  // the first item that begins with it
    }
    // Compared without regard to case, by the beginning; no match selects the first item.
    key->WriteString("LastSummitLink", "announ");
    EXPECT_EQ(CSummitUrlDialog(nullptr, path).List()->currentText(), "Announcements");
    key->WriteString("LastSummitLink", "nothing like it");
    EXPECT_EQ(CSummitUrlDialog(nullptr, path).List()->currentIndex(), 0);

    // An entry with an empty URL connects with an empty URL (the page then uses its default).
    CSummitUrlDialog empty(nullptr, path);
    empty.List()->setCurrentIndex(5);
    empty.Connect();
    EXPECT_EQ(empty.ChosenName(), "Empty");
    EXPECT_EQ(empty.ChosenUrl(), "");
}

TEST(SummitUrlDialog, MissingFileConnectsWithNothing) {
    QTemporaryDir dir;
    CSummitUrlDialog dialog(nullptr, dir.filePath("missing.txt"));
    EXPECT_EQ(dialog.List()->count(), 0);
    dialog.Connect();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.ChosenUrl(), "");
    EXPECT_FALSE(dialog.List()->accessibleName().isEmpty());
}
