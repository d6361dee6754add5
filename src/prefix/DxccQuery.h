// The DXCC page's answer to a query, built without widgets so that the command line shares it.
#pragma once

#include <QString>

class CDxccDatabase;

struct DxccQueryResult {
    QString text;                  // the result field's text, CR LF line ends
    bool iotaFileMissing = false;  // an IOTA query found no IOTA.dat
};

enum class DxccQueryKind { None, Iota, Callsign };

// What the query is taken for, and the IOTA reference to look up ("EU005" gives "EU-005").
DxccQueryKind ClassifyDxccQuery(const QString& query, QString* iotaReference = nullptr);

// What a query under 3 characters gets instead of an answer.
inline const QString kShortQueryText =
    QStringLiteral("Type 3 characters or more: a callsign or an IOTA reference.");

// The query (trimmed), a dashed line and what the databases say; kShortQueryText for a query
// under 3 characters.
DxccQueryResult RunDxccQuery(const QString& query, const CDxccDatabase& database,
                             const QString& iotaPath);

// The command line's lookup: prints the answer for the query, with the data files of the
// program folder, to standard output; problems go to standard error. Returns the exit code.
int PrintDxccLookup(const QString& query);
