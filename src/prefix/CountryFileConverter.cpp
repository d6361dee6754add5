/*
 * Converts a country file in either of two text layouts into fixed-column DXCC.dat records.
 * ConvertCountryFile turns every line end into a line feed and picks a parser by looking at the
 * first non-blank line. It drops entities whose main prefix starts with '*' and lends ADIF numbers
 * from the data in use to the dat layout. It then formats each entity with Record, whose prefix
 * list comes from Prefixes after override marks are stripped. A set of every alias listed by any
 * entity is built once and shared by all records. The first parse or format error ends the
 * conversion with a message and no output.
 */
#include "CountryFileConverter.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "CDxccDatabase.h"

namespace {

// One entity as both files describe it.
struct Entity {
    // Held as read. Record checks and converts the zones, position and offset later.
    std::string name, cq, itu, continent, latitude, longitude, offset, primary;
    std::vector<std::string> aliases;
    int number = 0;  // ADIF entity number; 0 when the file names none
};

struct Parsed {
    std::vector<Entity> entities;
    std::string error;
};

// Trims blanks, tabs and line ends from both ends only. An all-blank input gives an empty string.
std::string Strip(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Keeps empty pieces and always returns at least one. "a,,b" gives three parts, "" gives one empty
// part, and a trailing separator adds an empty last part.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// cty.dat: entities ended by ';', each a header line of ':'-separated fields and its aliases,
// comma-separated over the following lines.
Parsed ParseDat(const std::string& text) {
    Parsed parsed;
    const std::vector<std::string> chunks = Split(text, ';');
    // number counts every chunk, blank ones too, so the entity number in an error is the chunk's
    // position in the file.
    for (std::size_t number = 0; number < chunks.size(); ++number) {
        const std::string chunk = Strip(chunks[number]);
        if (chunk.empty()) continue;
        // The header is the first line. A one-line chunk has no aliases.
        const std::size_t newline = chunk.find('\n');
        const std::string header = chunk.substr(0, newline);
        std::string rest = newline == std::string::npos ? std::string() : chunk.substr(newline + 1);
        std::vector<std::string> fields = Split(header, ':');
        // A header ending in ':' splits into a ninth, empty field, which is ignored. Fewer than
        // eight fields stops the whole parse.
        if (fields.size() < 8) {
            parsed.error = "entity " + std::to_string(number + 1) + ": its header has " +
                           std::to_string(fields.size()) + " fields instead of 8";
            return parsed;
        }
        for (std::string& f : fields) f = Strip(f);
        Entity e{fields[0], fields[1], fields[2], fields[3], fields[4],
                 fields[5], fields[6], fields[7], {},        0};
        // Aliases are separated by commas, not lines. Newlines become blanks, which Strip removes
        // from each alias's ends.
        std::replace(rest.begin(), rest.end(), '\n', ' ');
        for (const std::string& alias : Split(rest, ','))
            if (std::string a = Strip(alias); !a.empty()) e.aliases.push_back(a);
        parsed.entities.push_back(std::move(e));
    }
    return parsed;
}

// cty.csv: one entity per line, "prefix,name,number,continent,cq,itu,lat,lon,offset,aliases;"
// with the aliases separated by blanks.
Parsed ParseCsv(const std::string& text) {
    Parsed parsed;
    const std::vector<std::string> lines = Split(text, '\n');
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::string line = Strip(lines[l]);
        if (line.empty()) continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Only the first nine commas separate fields. Everything after the ninth, blanks included,
        // is the alias list.
        for (int i = 0; i < 9; ++i) {
            const std::size_t comma = line.find(',', start);
            if (comma == std::string::npos) break;
            fields.push_back(Strip(std::string_view(line).substr(start, comma - start)));
            start = comma + 1;
        }
        // Nine commas make ten fields, so the message counts the commas found plus one.
        if (fields.size() < 9) {
            parsed.error = "line " + std::to_string(l + 1) + ": it has " +
                           std::to_string(fields.size() + 1) + " fields instead of 10";
            return parsed;
        }
        // Fields 1, 4, 5, 3, 6, 7, 8 and 0 fill Entity's members in declaration order. Field 2 is
        // the number, checked below.
        Entity e{fields[1], fields[4], fields[5], fields[3], fields[6],
                 fields[7], fields[8], fields[0], {},        0};
        const std::string& number = fields[2];
        // One to three digits and not zero, so stoi can neither throw nor overflow. "291" passes;
        // "0", "1000", "29a" and an empty field stop the parse.
        if (number.empty() || number.size() > 3 ||
            !std::all_of(number.begin(), number.end(),
                         [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(number) == 0) {
            parsed.error = "line " + std::to_string(l + 1) + " (" + e.name +
                           "): no entity number in its third field";
            return parsed;
        }
        e.number = std::stoi(number);
        // start points past the ninth comma. One trailing ';' is dropped, and tabs count as blanks
        // between aliases.
        std::string aliases = line.substr(start);
        if (!aliases.empty() && aliases.back() == ';') aliases.pop_back();
        std::replace(aliases.begin(), aliases.end(), '\t', ' ');
        for (const std::string& alias : Split(aliases, ' '))
            if (!alias.empty()) e.aliases.push_back(alias);
        parsed.entities.push_back(std::move(e));
    }
    return parsed;
}

// Decides on the first non-blank line alone: it needs at least nine commas, a final ';' and no
// ':', which every dat header has. Without a newline the length is npos minus start, and substr
// clamps it to the end. The line is never empty, so back() is valid.
bool LooksLikeCsv(const std::string& text) {
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return false;
    const std::string line =
        Strip(std::string_view(text).substr(start, text.find('\n', start) - start));
    return std::count(line.begin(), line.end(), ',') >= 9 && line.back() == ';' &&
           line.find(':') == std::string::npos;
}

// Zone, continent, position and time overrides that the files append to single prefixes.
std::string WithoutOverrides(const std::string& alias) {
    // Each opening mark pairs with the closing mark at the same position, and '~' closes at the
    // next '~'. Everything from an opening mark to its closing mark is dropped, so "K1(4)[7]"
    // gives "K1". An opening mark with no closing one stays in the output.
    static const std::string closing[] = {")", "]", ">", "}", "~"};
    static const std::string opening = "([<{~";
    std::string out;
    for (std::size_t i = 0; i < alias.size(); ++i) {
        const std::size_t kind = opening.find(alias[i]);
        if (kind != std::string::npos) {
            const std::size_t end = alias.find(closing[kind], i + 1);
            if (end != std::string::npos) {
                i = end;
                continue;
            }
        }
        out += alias[i];
    }
    return out;
}

// The file's version, written as if it were a callsign ("=VER20230502").
bool IsVersionMark(const std::string& entry) {
    // The match covers the whole entry: "=VER" and exactly eight digits, or "=VERSION" itself.
    static const QRegularExpression mark(QStringLiteral("^=VER(\\d{8}|SION)$"));
    return mark.match(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())))
        .hasMatch();
}

// Plain prefixes come first, then whole calls starting with '='. Each is stripped of overrides and
// kept once. An empty entry or a bare "=" is dropped.
std::vector<std::string> Prefixes(const Entity& e, const std::set<std::string>& listed) {
    std::vector<std::string> prefixes, wholeCalls;
    for (const std::string& alias : e.aliases) {
        const std::string entry = Strip(WithoutOverrides(alias));
        if (IsVersionMark(entry)) continue;
        const bool whole = !entry.empty() && entry.front() == '=';
        std::vector<std::string>& target = whole ? wholeCalls : prefixes;
        if (entry.size() > (whole ? 1u : 0u) &&
            std::find(target.begin(), target.end(), entry) == target.end())
            target.push_back(entry);
    }
    // A main prefix no entity lists still belongs to its entity, and one with a slash (FT/z)
    // names it for the island lookup.
    std::string main = e.primary;
    // Upper-cases ASCII letters only.
    std::transform(main.begin(), main.end(), main.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    // listed holds every entity's aliases, this one's included. A main prefix without '/' is added
    // only when no entity lists it. One with '/' is added whenever this entity's plain prefixes
    // lack it.
    if (std::find(prefixes.begin(), prefixes.end(), main) == prefixes.end() &&
        (main.find('/') != std::string::npos || !listed.count(main)))
        prefixes.push_back(main);
    prefixes.insert(prefixes.end(), wholeCalls.begin(), wholeCalls.end());
    return prefixes;
}

// snprintf truncates anything beyond 63 characters.
std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string PadRight(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

bool ToNumber(const std::string& text, double& value) {
    bool ok = false;
    value = QByteArray::fromStdString(text).toDouble(&ok);
    return ok && std::isfinite(value);
}

// "05" gives 5. "100", a sign, an empty field or any non-digit fails.
bool ToZone(const std::string& text, int& value) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    value = std::stoi(text);
    return value <= 99;
}

// cty.dat counts longitude positive to the west and gives the offset to add to local time;
// DXCC.dat wants east/west in the location and the local time's offset from GMT.
std::string Record(const Entity& e, const std::set<std::string>& listed, std::string& error) {
    int cq = 0, itu = 0;
    double latitude = 0, longitude = 0, offset = 0;
    if (!ToZone(e.cq, cq) || !ToZone(e.itu, itu) || !ToNumber(e.latitude, latitude) ||
        !ToNumber(e.longitude, longitude) || !ToNumber(e.offset, offset)) {
        error = e.name + ": a zone, position or time offset is no number";
        return {};
    }
    // A file longitude of 91.67 gives east -91.67, written "91.67W".
    const double east = -longitude;
    const std::string lat = Format("%.2f", std::fabs(latitude)) + (latitude >= 0 ? "N" : "S");
    const std::string lon = Format("%.2f", std::fabs(east)) + (east >= 0 ? "E" : "W");
    // The offset 5.0 gives "-5.0" and 5.5 gives "-5.5". 5.75 gives 575 hundredths, whose last
    // digit 5 selects "%.2f", so "-5.75".
    double hours = -offset;
    if (hours == 0) hours = 0.0;  // no "-0.0"
    const bool hundredths = static_cast<long long>(std::nearbyint(std::fabs(hours) * 100)) % 10;
    const std::string gmt = Format(hundredths ? "%.2f" : "%.1f", hours);
    char zones[16];
    // Eight characters for zones up to 99.
    std::snprintf(zones, sizeof zones, "%02d  %02d  ", cq, itu);
    char number[16];
    // Eight characters either way. A dat entity that got no number takes blanks.
    if (e.number > 0)
        std::snprintf(number, sizeof number, "  %3d   ", e.number);
    else
        std::snprintf(number, sizeof number, "        ");
    // When every piece fits, 26+8+17+1+6+8+2 = 68 characters, matching the column header. Latitude
    // pads to 6 and longitude to 7.
    std::string line = PadRight(e.name.substr(0, 26), 26) + zones +
                       PadRight(PadLeft(lat, 6) + " " + PadLeft(lon, 7), 17) + " " +
                       PadLeft(gmt, 6) + number + PadRight(e.continent, 2);
    // Padding never shortens, so a piece wider than its column, such as a three-letter continent,
    // changes the length and refuses the whole file.
    if (line.size() != CDxccDatabase::kRecordFieldLength) {
        error = e.name + ": its fields do not fit their columns";
        return {};
    }
    const std::vector<std::string> prefixes = Prefixes(e, listed);
    if (prefixes.empty()) {
        error = e.name + ": it lists no prefix";
        return {};
    }
    // Every prefix ends up between two '#'s, as in "#K#W#", which TakeNumbersOver's exact match
    // relies on.
    line += "#";
    for (const std::string& p : prefixes) line += p + "#";
    return line;
}

// A cty.dat names no numbers: the data in use knows them, by the entity's name or, for a
// renamed entity, by the record its main prefix finds.
void TakeNumbersOver(std::vector<Entity>& entities, const CDxccDatabase& database) {
    // Matches the entity name cut to 26 characters, as Record writes it. It keeps looking past
    // records whose number is 0 and stops at the first match with a non-zero number.
    for (Entity& e : entities) {
        for (int r = 0; r < database.Records().size() && e.number == 0; ++r)
            if (const DxccInfo* info = database.Info(r);
                info &&
                info->country.trimmed() == QString::fromLatin1(e.name.substr(0, 26)).trimmed())
                e.number = database.AdifNumber(r);
        if (e.number == 0) {
            // The record the main prefix finds counts only if it lists that prefix, upper-cased,
            // exactly between '#'s. A longer prefix that merely matches is not enough.
            const int r = database.LookupIndex(std::string_view(e.primary));
            if (r >= 0 && database.Records()[r].contains(QStringLiteral("#%1#").arg(
                              QString::fromStdString(e.primary).toUpper())))
                e.number = database.AdifNumber(r);
        }
    }
}

}  // namespace

CountryConversion ConvertCountryFile(const QByteArray& bytes, const CDxccDatabase* numbersFrom,
                                     const QDate& fileDate) {
    CountryConversion result;
    // Read as the converter reads it: Latin-1, any line end a line feed.
    std::string text = bytes.toStdString();
    if (text.find('\0') != std::string::npos) {
        result.error = QStringLiteral("It holds NUL bytes: it is no country file.");
        return result;
    }
    std::string unified;
    unified.reserve(text.size());
    // CR LF and a lone CR each become one LF, so "a\r\nb\rc" gives "a\nb\nc".
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            unified += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            unified += text[i];
        }
    }
    const bool csv = LooksLikeCsv(unified);
    Parsed parsed = csv ? ParseCsv(unified) : ParseDat(unified);
    if (!parsed.error.empty()) {
        result.error = QString::fromLatin1(parsed.error.c_str()) + QLatin1Char('.');
        return result;
    }
    // Entities of other award lists (main prefix starting with '*') are no DXCC entities.
    std::erase_if(parsed.entities, [](const Entity& e) { return e.primary.starts_with('*'); });
    // The count is taken after '*' entities are dropped, so only DXCC entities reach the minimum.
    if (static_cast<int>(parsed.entities.size()) < kLeastCountryFileEntities) {
        result.error = QStringLiteral("It holds %1 entities; a country file lists at least %2.")
                           .arg(parsed.entities.size())
                           .arg(kLeastCountryFileEntities);
        return result;
    }
    // A csv carries its own numbers, so only a dat borrows them, and only when data in use is
    // given.
    if (!csv && numbersFrom) TakeNumbersOver(parsed.entities, *numbersFrom);

    // The raw bytes are searched, and the first match wins. \b rejects a ninth digit or letter
    // right after the eight digits. Without a mark, a valid fileDate gives an ISO date, else the
    // version stays empty.
    static const QRegularExpression versionMark(QStringLiteral("=(VER\\d{8})\\b"));
    const QRegularExpressionMatch version = versionMark.match(QString::fromLatin1(bytes));
    result.version = version.hasMatch()   ? version.captured(1)
                     : fileDate.isValid() ? fileDate.toString(Qt::ISODate)
                                          : QString();

    // Built from every entity before any record, so Prefixes can tell whether some entity already
    // lists a main prefix.
    std::set<std::string> listed;
    for (const Entity& e : parsed.entities)
        for (const std::string& alias : e.aliases) listed.insert(Strip(WithoutOverrides(alias)));
    std::vector<std::string> lines = {
        "# DXCC.dat: DXCC entities for Orvale, one per line in fixed columns.",
        std::string("# Converted by Orvale from ") + (csv ? "cty.csv" : "cty.dat") + "."};
    if (!result.version.isEmpty())
        lines.push_back((version.hasMatch() ? "# Source version: " : "# Source date: ") +
                        result.version.toStdString());
    lines.push_back("# Columns: 0 name, 26 CQ zone, 30 ITU zone, 34 location, 52 GMT offset,");
    lines.push_back("# 58 ADIF entity number, 66 continent, 68 prefixes between '#'.");
    lines.push_back(kUnknownPrefixText.toStdString());
    for (const Entity& e : parsed.entities) {
        std::string error;
        std::string line = Record(e, listed, error);
        // The first failing record discards everything converted so far.
        if (!error.empty()) {
            result.error = QString::fromLatin1(error.c_str()) + QLatin1Char('.');
            return result;
        }
        lines.push_back(std::move(line));
    }
    std::string out;
    // Every line, the last too, ends in CR LF.
    for (const std::string& line : lines) out += line + "\r\n";
    result.dxccDat = QByteArray::fromStdString(out);
    // Counts entity records only, not the comment lines, which is what the read-back check
    // compares against.
    result.entities = static_cast<int>(parsed.entities.size());
    return result;
}
