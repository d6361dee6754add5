// Puts newer country data in place of url/DXCC.dat: a cty.dat or cty.csv, from a file the user
// chose or downloaded from the address the settings keep, converted and checked first; the
// old data stays unless the new is whole and good.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

// Where the settings keep the download address (the [CountryData] group).
inline const QString kCountryDataKey = QStringLiteral("SOFTWARE\\Orvale\\CountryData");
// The publisher's current address of cty.csv, which carries the ADIF entity numbers.
inline const QString kDefaultCountryDataUrl =
    QStringLiteral("https://www.country-files.com/cty/cty.csv");

// The stored address, or the default.
QString CountryDataUrl();
bool StoreCountryDataUrl(const QString& url);

struct CountryDataResult {
    bool replaced = false;
    QString message;  // what happened, for the user
};

// `source` names where the bytes came from, for the messages; `fileDate` dates data that names
// no version. On success the program's prefix data is loaded anew (CountryDataNews tells).
CountryDataResult InstallCountryData(const QByteArray& bytes, const QString& source,
                                     const QDate& fileDate);
