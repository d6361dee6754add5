// ADIF text for the log book tests, written the way logging programs write it, and the
// shipped prefix data, whose records carry the real ADIF entity numbers.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <memory>
#include <string>

#include "prefix/CDxccDatabase.h"

namespace log_fixture {

// Resolves the source tree from the ORVALE_SOURCE_DIR environment variable; when that is unset or
// empty it falls back to the compiled-in ORVALE_SOURCE_DIR_DEFAULT.
inline QString SourceDir() {
    const QString env = qEnvironmentVariable("ORVALE_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(ORVALE_SOURCE_DIR_DEFAULT) : env;
}

inline std::shared_ptr<const CDxccDatabase> ShippedDatabase() {
    // The database is loaded once, on the first call, by the initializer of a function-local
    // static, and every later call shares that same object as const.
    static std::shared_ptr<const CDxccDatabase> database = [] {
        auto db = std::make_shared<CDxccDatabase>();
        db->LoadRecordsFromFile(SourceDir() + QStringLiteral("/data/url/DXCC.dat"));
        return db;
    }();
    return database;
}

// One field as ADIF writes it: <NAME:LEN>value.
inline std::string Field(const std::string& name, const std::string& value) {
    // The length is the value's size in bytes, e.g. Field("BAND", "20m") gives "<BAND:3>20m".
    return "<" + name + ":" + std::to_string(value.size()) + ">" + value;
}

// Members fill in declaration order, so a braced row such as {"K1ABC", "10m", "CW", "Y", "", "",
// "230"} sets call, band, mode, qsl, lotw, eqsl and then dxcc; an empty member is left out of the
// record.
struct Qso {
    std::string call = {}, band = {}, mode = {};
    std::string qsl = {}, lotw = {}, eqsl = {};  // "Y", "N", "V" ...
    std::string dxcc = {}, freq = {}, submode = {};
};

// CALL and the fixed QSO_DATE are always written and every other field only when non-empty, each
// separated by one space; the record ends with <EOR> and a newline.
inline std::string Record(const Qso& q) {
    std::string r = Field("CALL", q.call);
    if (!q.band.empty()) r += " " + Field("BAND", q.band);
    if (!q.freq.empty()) r += " " + Field("FREQ", q.freq);
    if (!q.mode.empty()) r += " " + Field("MODE", q.mode);
    if (!q.submode.empty()) r += " " + Field("SUBMODE", q.submode);
    if (!q.dxcc.empty()) r += " " + Field("DXCC", q.dxcc);
    r += " " + Field("QSO_DATE", "20240501");
    if (!q.qsl.empty()) r += " " + Field("QSL_RCVD", q.qsl);
    if (!q.lotw.empty()) r += " " + Field("LOTW_QSL_RCVD", q.lotw);
    if (!q.eqsl.empty()) r += " " + Field("EQSL_QSL_RCVD", q.eqsl);
    return r + " <EOR>\n";
}

// The free text before the first tag is the header comment, and <EOH> ends the header.
inline std::string Header() {
    return "Log of Q1ABC written by a logger\n" + Field("ADIF_VER", "3.1.4") + " " +
           Field("PROGRAMID", "TestLog") + " <EOH>\n";
}

// Truncates the file unless append is set; returns true only when the file opened and every byte
// was written.
inline bool Write(const QString& path, const std::string& bytes, bool append = false) {
    QFile file(path);
    if (!file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                    static_cast<qint64>(bytes.size());
    file.close();
    return ok;
}

}  // namespace log_fixture
