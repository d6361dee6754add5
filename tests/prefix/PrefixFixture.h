// Small DXCC.dat and IOTA.dat files laid out by hand for the prefix tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <string>

namespace prefix_fixture {

// One DXCC.dat record in the fixed columns.
inline std::string Record(const std::string& name, const std::string& cq, const std::string& itu,
                          const std::string& location, const std::string& gmt,
                          const std::string& continent, const std::string& prefixes) {
    // Pads with spaces, or cuts, to exactly n characters, so every field starts at a fixed column.
    auto pad = [](std::string s, std::size_t n) {
        s.resize(n, ' ');
        return s;
    };
    // Right-aligns the time offset in six columns, so "-5.0" becomes two spaces then "-5.0"; this
    // holds for texts of up to six characters.
    std::string gmtField = std::string(6 - gmt.size(), ' ') + gmt;
    // The columns are name 0 to 25, CQ zone 26 to 27, ITU zone 30 to 31, location 34 to 50, GMT 52
    // to 57, continent 66 to 67, and the '#'-separated prefixes from column 68, the column
    // ShippedDataTest checks in the real file.
    return pad(name, 26) + cq + "  " + itu + "  " + pad(location, 17) + " " + gmtField +
           std::string(8, ' ') + continent + prefixes;
}

// The line end can be chosen so a test can write the same records with other breaks; every line
// gets it, the last one included.
inline std::string DxccText(const std::string& lineEnd = "\r\n") {
    // The comment line and the Unknown prefix line come before the entity records, and
    // PageInfoTest shows Unknown prefix whenever no entity matches.
    const std::string lines[] = {
        "# test entities, not real data",
        "Unknown prefix",
        Record("Fed. Rep. of Germany", "14", "28", "51.00N  10.00E", "1.0", "EU", "#DA#DL#"),
        Record("United States of America", "05", "08", "37.60N  91.87W", "-5.0", "NA",
               "#AA#K#N#W#"),
        Record("Kingdom of Eswatini", "38", "57", "26.65S  31.48E", "2.0", "AF", "#3DA#"),
        Record("Slovenia", "15", "28", "46.00N  14.00E", "1.0", "EU", "#S5#"),
        Record("Anguilla", "08", "11", "18.23N  63.00W", "-4.0", "NA", "#VP2E#"),
        Record("Canary Islands", "33", "36", "28.32N  15.85W", "0.0", "AF", "#EA8#"),
        Record("Spain", "14", "37", "40.37N   4.88W", "1.0", "EU", "#EA#"),
        Record("France", "14", "27", "46.00N   2.00E", "1.0", "EU", "#F#"),
        Record("Brazil", "11", "15", "10.00S  53.00W", "-3.0", "SA", "#PX#PY#"),
        Record("Mariana Islands", "27", "64", "15.18N 145.72E", "10.0", "OC", "#KH0#"),
        Record("Sealand NOT ACCEPTED", "14", "27", "51.90N   1.48E", "0.0", "EU", "#1B#"),
        Record("Nepal", "22", "42", "27.70N  85.33E", "5.75", "AS", "#9N#"),
        Record("European Russia", "16", "29", "53.65N  41.37E", "3.0", "EU", "#R#UA#"),
        // R1FJ is an entry of its own, the other two are whole calls.
        Record("Franz Josef Land", "40", "75", "80.68N  49.92E", "3.0", "EU",
               "#RI1F#R1FJ#=R1FJL#=UA1PBN/1#"),
        Record("Serbia", "15", "28", "44.00N  21.00E", "1.0", "EU", "#YT#YU#=4O0A#"),
        Record("Montenegro", "15", "28", "42.50N  19.28E", "1.0", "EU", "#4O#"),
    };
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

inline std::string IotaText() {
    // The line this name ends, "OC003DL#" plus 120 characters, is 128 bytes long and so crosses a
    // 99-byte boundary.
    std::string longName(120, 'x');
    // The second 99-byte piece of this line holds "SA077"; its own line comes later.
    longName.replace(99 - 8 + 10, 5, "SA077");
    // Each line holds a continent and three digits, then the prefixes, then '#' and the island
    // name; some lines put commas, '*' or '/' in the prefixes, or a reference-like text in the
    // name.
    const std::string lines[] = {
        "AF002Various#Various islands",
        "EU005G#Great Britain",
        "EU005GM#Scotland",
        "EU007F#Island named after EU009 by mistake",
        "EU009EA8#Canary Islands",
        "NA001K,W,N#Islands of three prefixes",
        "OC001KH*#Islands of a starred prefix",
        "OC002DL/X#Islands of a slashed prefix",
        "OC003DL#" + longName,
        "SA077PY#Brazilian island",
        "AS0991B#Not accepted island",
    };
    std::string text;
    // Unlike DxccText, every line here always ends in CRLF.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

inline bool WriteFile(const QString& path, const std::string& bytes) {
    // The result of mkpath is not checked; when the folder cannot be made, the open below fails
    // and the function returns false.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // True only when every byte was written.
    return file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
           static_cast<qint64>(bytes.size());
}

}  // namespace prefix_fixture

namespace prefix_fixture {

// The source tree: $ORVALE_SOURCE_DIR, else the tree this test was built from.
inline QString SourceDir() {
    const QString dir = qEnvironmentVariable("ORVALE_SOURCE_DIR");
    // An empty variable counts as unset.
    return dir.isEmpty() ? QStringLiteral(ORVALE_SOURCE_DIR_DEFAULT) : dir;
}

}  // namespace prefix_fixture
