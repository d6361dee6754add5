/*
 * Sorts a query into too short, an IOTA reference or a callsign, and answers it from the prefix
 * database or the IOTA file. RunDxccQuery builds CR LF text headed by the query and a rule.
 * PrintDxccLookup runs the same query from a command line: it loads DXCC.dat itself, prints to
 * stdout and returns 2 for a short query, 1 for a missing IOTA file or an empty database, else 0.
 */
#include "DxccQuery.h"

#include <QFileInfo>
#include <cstdio>

#include "CDxccDatabase.h"
#include "IotaLookup.h"
#include "platform/ProgramFolder.h"

namespace {

const char* const kContinents[] = {"AF", "AN", "AS", "EU", "NA", "OC", "SA"};

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

}  // namespace

// Under three characters is None. Over four, a continent code and '-' anywhere makes the whole
// query the reference. A continent code followed by three digits at the start becomes "EU-005"
// from "EU005", with anything after the digits dropped. Everything else is a callsign.
DxccQueryKind ClassifyDxccQuery(const QString& query, QString* iotaReference) {
    if (query.size() < 3) return DxccQueryKind::None;
    if (query.size() > 4) {
        for (const char* c : kContinents) {
            if (query.contains(QLatin1String(c) + QLatin1Char('-'))) {
                if (iotaReference) *iotaReference = query;
                return DxccQueryKind::Iota;
            }
        }
        const QString head = query.left(2);
        for (const char* c : kContinents) {
            if (head == QLatin1String(c) && IsDigit(query.at(2)) && IsDigit(query.at(3)) &&
                IsDigit(query.at(4))) {
                if (iotaReference) *iotaReference = head + QLatin1Char('-') + query.mid(2, 3);
                return DxccQueryKind::Iota;
            }
        }
    }
    return DxccQueryKind::Callsign;
}

DxccQueryResult RunDxccQuery(const QString& query, const CDxccDatabase& database,
                             const QString& iotaPath) {
    DxccQueryResult result;
    const QString trimmed = query.trimmed();
    QString reference;
    const DxccQueryKind kind = ClassifyDxccQuery(trimmed, &reference);
    if (kind == DxccQueryKind::None) {
        // An empty result would look like a lookup that found nothing.
        result.text = kShortQueryText;
        return result;
    }
    result.text = trimmed + QStringLiteral("\r\n---------------------------------------\r\n");
    if (kind == DxccQueryKind::Iota) {
        // LookupIota adds to result.text. Only its FileMissing outcome is flagged for the caller.
        result.iotaFileMissing =
            LookupIota(reference, iotaPath, database, result.text) == IotaOutcome::FileMissing;
        return result;
    }
    // A callsign the database does not find leaves only the query and the rule.
    if (const std::optional<QString> record = database.LookupCallsign(trimmed))
        CDxccDatabase::AppendInfoBlock(result.text, *record, CDxccDatabase::Variant::callsign);
    return result;
}

int PrintDxccLookup(const QString& query) {
    // As if typed into the page's field, which upper-cases letters.
    const QString trimmed = query.trimmed().toUpper();
    const DxccQueryKind kind = ClassifyDxccQuery(trimmed);
    if (kind == DxccQueryKind::None) {
        std::fprintf(stderr, "Orvale: %s\n", qPrintable(kShortQueryText));
        return 2;
    }
    const QString dxccPath = platform::UrlFile(QStringLiteral("DXCC.dat"));
    CDxccDatabase database;
    // The load's outcome is not checked here. An empty database is reported after the output.
    database.LoadRecordsFromFile(dxccPath);
    const DxccQueryResult result =
        RunDxccQuery(trimmed, database, platform::UrlFile(QStringLiteral("IOTA.dat")));

    QString text = result.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Output always ends in a line feed.
    if (!text.endsWith(QLatin1Char('\n'))) text += QLatin1Char('\n');
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);

    // The page stays quiet about a missing DXCC.dat; a script deserves to know.
    if (result.iotaFileMissing) {
        std::fprintf(stderr, "Orvale: %s\n", qPrintable(kIotaFileMissingText));
        return 1;
    }
    // Checked after printing, so the query and rule still reach stdout.
    if (database.IsEmpty()) {
        std::fprintf(stderr, "Orvale: no DXCC records in %s\n", qPrintable(dxccPath));
        return 1;
    }
    return 0;
}
