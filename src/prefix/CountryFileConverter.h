// Turns a country file as its publisher hands it out (cty.dat, or cty.csv of the same release)
// into the DXCC.dat the program reads, with the rules of tools/cty2dxcc.py, and checks the
// result before anyone replaces good data with it.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

class CDxccDatabase;

struct CountryConversion {
    QByteArray dxccDat;  // the new DXCC.dat, CR LF line ends; empty when refused
    QString version;     // "VER20230502", or the file's date when it names no version
    int entities = 0;
    QString error;  // why the file was refused; empty when it converted
    explicit operator bool() const { return error.isEmpty(); }
};

// Fewer entities than this is no whole country file (the DXCC list has some 340).
inline constexpr int kLeastCountryFileEntities = 300;

// `text` is told apart as cty.csv (comma-separated lines ending in ';') or cty.dat. A cty.dat
// carries no ADIF entity numbers: they are taken over from `numbersFrom` (the data in use),
// matched by entity name, else by main prefix; `fileDate` stands in for a missing version.
CountryConversion ConvertCountryFile(const QByteArray& text, const CDxccDatabase* numbersFrom,
                                     const QDate& fileDate);
