/*
 * Parses and formats the day-month-year dates of listed spot lines and turns them into day numbers
 * counted from 1 January 1970. DayOfDate checks a word's shape and calendar values before
 * DaysFromCivil converts it. FindDate and DayOfSpotLine find such a word in free text or at the
 * end of a line, and WithDate appends one. ShortDate runs the conversion backwards through
 * CivilFromDays, and ClosestStamp picks the day for a bare time of day.
 */
#include "SpotTime.h"

#include <array>

namespace spot_time {

namespace {

constexpr std::array<std::string_view, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1..12; DayOfDate calls this only after a month name has matched.
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
int DaysFromCivil(int year, int month, int day) {
    // Years are counted from March so the leap day falls last. 1 Jan 1970 becomes month 1 of 1969:
    // era 4, yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 4*146097 + 135080 - 719468 gives
    // 0.
    year -= month <= 2;
    const int era = year / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int days, int& year, int& month, int& day) {
    // Inverse of DaysFromCivil, with the count shifted to start on 1 March of year 0; the era
    // division floors for negative counts. Day 0 gives dayOfEra 135080, yearOfEra 369, dayOfYear
    // 306 and shifted 10, hence 1 January 1970.
    days += 719468;
    const int era = (days >= 0 ? days : days - 146096) / 146097;
    const int dayOfEra = days - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shifted = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    month = shifted + (shifted < 10 ? 3 : -9);
    year = yearOfEra + era * 400 + (month <= 2);
}

}  // namespace

int DayOfDate(std::string_view w) {
    const std::size_t dash = w.find('-');
    // The day has one or two digits before the first dash, followed by exactly three month
    // letters, a dash and four year characters: "3-Dec-2026" has dash 1 and size 10.
    if ((dash != 1 && dash != 2) || w.size() != dash + 9 || w[dash + 4] != '-') return -1;
    int day = 0;
    for (std::size_t i = 0; i < dash; ++i) {
        if (!IsDigit(w[i])) return -1;
        day = day * 10 + (w[i] - '0');
    }
    int month = 0;
    // No match leaves month at 0, which the range check below rejects.
    for (std::size_t m = 0; m < kMonths.size(); ++m) {
        const std::string_view name = kMonths[m];
        if (Upper(w[dash + 1]) == name[0] && Upper(w[dash + 2]) == name[1] &&
            Upper(w[dash + 3]) == name[2])
            month = static_cast<int>(m) + 1;
    }
    int year = 0;
    for (std::size_t i = dash + 5; i < w.size(); ++i) {
        if (!IsDigit(w[i])) return -1;
        year = year * 10 + (w[i] - '0');
    }
    // Rejects unknown months, years before 1970 and impossible days such as 29-Feb-2027 or
    // 0-Jan-2026.
    if (month == 0 || year < 1970 || day < 1 || day > DaysInMonth(year, month)) return -1;
    return DaysFromCivil(year, month, day);
}

std::string_view FindDate(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i])) ++i;
        std::size_t end = i;
        while (end < text.size() && !IsBlank(text[end])) ++end;
        const std::string_view word = text.substr(i, end - i);
        if (DayOfDate(word) >= 0) return word;
        i = end;
    }
    return {};
}

int DayOfSpotLine(std::string_view line) {
    while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
    const std::size_t blank = line.find_last_of(" \t");
    if (blank == std::string_view::npos) return -1;
    return DayOfDate(line.substr(blank + 1));
}

std::string WithDate(std::string_view line, std::string_view date) {
    std::string out(line);
    out.append(1, ' ').append(date);
    return out;
}

std::string ShortDate(int day) {
    int year = 0, month = 0, dayOfMonth = 0;
    CivilFromDays(day, year, month, dayOfMonth);
    const std::string_view name = kMonths[static_cast<std::size_t>(month - 1)];
    std::string out = std::to_string(dayOfMonth);
    // The day is not padded, and only the month's first letter stays capital: day 0 gives "1-Jan".
    out.append(1, '-').append(1, name[0]);
    out.append(1, static_cast<char>(name[1] - 'A' + 'a'))
        .append(1, static_cast<char>(name[2] - 'A' + 'a'));
    return out;
}

std::int64_t ClosestStamp(int minuteOfDay, std::int64_t reference) {
    std::int64_t day = reference / kMinutesPerDay;
    // Floors the division so a negative reference still falls on its own day.
    if (reference < 0 && reference % kMinutesPerDay != 0) --day;
    std::int64_t best = day * kMinutesPerDay + minuteOfDay;
    // Tries the same time on the previous and the next day; a tie keeps the earlier choice. With
    // reference 00:05 on day d and 23:55, the same day is 1430 minutes away and the day before
    // only 10, so day d-1 wins.
    for (std::int64_t other : {best - kMinutesPerDay, best + kMinutesPerDay}) {
        const auto distance = [reference](std::int64_t s) {
            return s > reference ? s - reference : reference - s;
        };
        if (distance(other) < distance(best)) best = other;
    }
    return best;
}

}  // namespace spot_time
