// The web forms as the program fills them in: hidden fields taken from fetched forms, the
// bodies posted for spots, announcements and searches, and the checks of what is typed.
#include <gtest/gtest.h>

#include <QFile>

#include "summit/CDbSearchDialog.h"
#include "summit/FormExchange.h"
#include "summit/SpotInput.h"
#include "support/HttpTestServer.h"

using namespace form_exchange;

namespace {

// Reads a page from the summit fixtures folder next to the test support folder; a file that cannot
// be opened gives an empty array, and the checks on its fields then fail.
QByteArray Fixture(const char* name) {
    QFile f(HttpTestServer::SupportFolder() + "/../summit/fixtures/" + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds one hidden input with the same text as name and id, e.g. Input("__VIEWSTATE", "AB") gives
// <input type="hidden" name="__VIEWSTATE" id="__VIEWSTATE" value="AB" />; the fixed parts alone
// are 46 characters, so every line built here is long enough to be looked at.
QByteArray Input(const char* name, const char* value) {
    return QByteArray("<input type=\"hidden\" name=\"") + name + "\" id=\"" + name + "\" value=\"" +
           value + "\" />";
}

}  // namespace

TEST(FormExchange, HiddenFieldsOfFetchedForms) {
    HiddenFields spot;
    ExtractHiddenFields(Fixture("SendSpot.aspx"), spot);
    // "+" and "=" are written as they must stand in a form body; "/" stays. The generator's
    // short value is not taken for the view state.
    EXPECT_EQ(spot.viewState,
              "/wEPDwUKMTY1NDU2MTA1Mg9kFgJmD2QWAgIDD2QWAgIBD%2B2QWAgIBDxYCHgdWaXNpYmxlaGRk%2Bq3Z9/"
              "Qe%3D");
    EXPECT_EQ(spot.eventValidation,
              "/wEWBgKr%2B5nXBALx2o3OAQL%2B0YqLBgKBqc%2B5BwLh8ISmCAKM54rGBtL5vQ%3D%3D");

    // Each case runs ExtractHiddenFields on a copy of before, so a case can show which earlier
    // values a page leaves alone; before and after hold view state first, then event validation.
    struct Case {
        const char* what;
        QByteArray page;
        HiddenFields before;
        HiddenFields after;
    } cases[] = {
        {"11 characters are taken, 10 are not",
         Input("__VIEWSTATE", "ABCDEFGHIJK") + "\n" + Input("__EVENTVALIDATION", "ABCDEFGHIJ"),
         {},
         {"ABCDEFGHIJK", ""}},
        {"a missing field keeps its earlier value",
         Input("__VIEWSTATE", "NEWVIEWSTATE1"),
         {"OLDVIEWSTATE1", "OLDVALIDATION"},
         {"NEWVIEWSTATE1", "OLDVALIDATION"}},
        {"a field twice: the later one",
         Input("__EVENTVALIDATION", "FIRSTVALUE11") + "\n" +
             Input("__EVENTVALIDATION", "SECONDVALUE1"),
         {},
         {"", "SECONDVALUE1"}},
        {"lines shorter than 40 characters are not looked at",
         "__VIEWSTATE value=\"SHORTLINE123\"\n",
         {},
         {}},
        {"a page cut at CR only",
         Input("__VIEWSTATE", "CRVIEWSTATE1") + "\r" + Input("__EVENTVALIDATION", "CRVALIDATION"),
         {},
         {"CRVIEWSTATE1", "CRVALIDATION"}},
        {"a value without its closing quote",
         "<input type=\"hidden\" name=\"__VIEWSTATE\" value=\"NOEND123456",
         {},
         {}},
    };
    // The CR-only case shows that a lone CR splits lines as LF does; a value without its closing
    // quote leaves both fields empty rather than taking the rest of the line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HiddenFields fields = c.before;
        ExtractHiddenFields(c.page, fields);
        EXPECT_EQ(fields.viewState, c.after.viewState);
        EXPECT_EQ(fields.eventValidation, c.after.eventValidation);
    }
}

TEST(FormExchange, PostedBodiesByteForByte) {
    // The hidden values are given already percent-encoded and must appear unchanged in every body,
    // so the builders do not encode them again.
    const HiddenFields fields{"VS%2B/x%3D", "EV%2Bz"};
    struct Case {
        const char* what;
        QString call, freq, comment;
        const char* spotBody;  // between the fixed fields
    } cases[] = {
        {"plain", "K1ABC", "14025.0", "CW",
         "K1ABC&ctl00$content$frequency=14025.0&ctl00$content$info=CW"},
        {"blanks", "K1ABC", "14025", "up 2 QSX 14027",
         "K1ABC&ctl00$content$frequency=14025&ctl00$content$info=up+2+QSX+14027"},
        {"plus, equals and ampersand", "K1ABC", "14025", "+10 dB S=9 & 73",
         "K1ABC&ctl00$content$frequency=14025&ctl00$content$info=%2B10+dB+S%3D9+%26+73"},
        {"non-ASCII", "EA8/DL1ABC", "7005", "Grüße",
         "EA8%2FDL1ABC&ctl00$content$frequency=7005&ctl00$content$info=Gr%C3%BC%C3%9Fe"},
        {"long comment", "K1ABC", "7005", QString(100, 'x'),
         "K1ABC&ctl00$content$frequency=7005&ctl00$content$info="},
    };
    // The cases show how typed fields are encoded: a blank becomes +, and +, =, & and the / in a
    // callsign become %2B, %3D, %26 and %2F; non-ASCII letters go as the escaped bytes of their
    // UTF-8 form, ü as %C3%BC.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString expected = QString::fromUtf8(c.spotBody);
        // Only the long case has a 100-character comment; its spotBody stops at info=, and adding
        // the 100 x's here means the comment is expected whole, not shortened.
        if (c.comment.size() == 100) expected += c.comment;
        // A spot body starts with & and keeps this order: view state, callsign, frequency, info,
        // the Send button, event validation, then empty event argument and target.
        EXPECT_EQ(SpotFormBody(fields, c.call, c.freq, c.comment),
                  "&__VIEWSTATE=VS%2B/x%3D&ctl00$content$dxCallSign=" + expected +
                      "&ctl00$content$b1=Send&__EVENTVALIDATION=EV%2Bz&__EVENTARGUMENT=&__"
                      "EVENTTARGET=");
    }
    // The announcement leaves callsign and frequency empty, carries the text as info, and puts
    // view state and event validation after the Send button, unlike the spot body.
    EXPECT_EQ(AnnouncementFormBody(fields, "QRV 6m & 4m"),
              "&ctl00$content$dxCallSign=&ctl00$content$frequency=&ctl00$content$info="
              "QRV+6m+%26+4m&ctl00$content$b1=Send&__VIEWSTATE=VS%2B/x%3D&__EVENTVALIDATION="
              "EV%2Bz&__EVENTARGUMENT=&__EVENTTARGET=");
    // The Summit page puts the user's DX Summit callsign in front and CR LF behind.
    EXPECT_EQ(SpotPostBody("Q1TEST/P", "&x=1"), "ctl00$content$callSign=Q1TEST%2FP&x=1\r\n");
}

TEST(FormExchange, SearchBodyForEachChoice) {
    const HiddenFields fields{"VIEWSTATE12", "VALIDATION1"};
    auto body = [&](SearchChoice c) { return SearchFormBody(fields, c); };
    // ALL for band and mode is sent as an empty value, while a given year and count are sent as
    // they are.
    EXPECT_EQ(body({"VP8PJ", "DX CALL", "2024", "ALL", "ALL", "25"}),
              "ctl00$content$dxcall=VP8PJ&ctl00$content$radio=radioDxcall&ctl00$content$year=2024"
              "&ctl00$content$band=&ctl00$content$mode=&ctl00$content$count=25"
              "&ctl00$content$b1=Search&__EVENTVALIDATION=VALIDATION1&__VIEWSTATE=VIEWSTATE12");
    struct Case {
        SearchChoice choice;
        const char* part;
    } cases[] = {
        {{"iota EU-001", "ANY", "1997", "137kHz", "PHONE", "1000"},
         "dxcall=iota+EU-001&ctl00$content$radio=radioAnyColumn&ctl00$content$year=1997"
         "&ctl00$content$band=137kHz&ctl00$content$mode=PHONE&ctl00$content$count=1000"},
        // Only the exact "DX CALL" searches the DX callsign; a cleared year and count take
        // their defaults.
        {{"K1A", "dx call", "", "10GHz", "DIGI", ""},
         "dxcall=K1A&ctl00$content$radio=radioAnyColumn&ctl00$content$year=2010"
         "&ctl00$content$band=10GHz&ctl00$content$mode=DIGI&ctl00$content$count=25"},
        {{"K1A", "DX CALL", "2003", "WARC", "CW", "100"},
         "dxcall=K1A&ctl00$content$radio=radioDxcall&ctl00$content$year=2003"
         "&ctl00$content$band=WARC&ctl00$content$mode=CW&ctl00$content$count=100"},
    };
    for (const Case& c : cases) EXPECT_TRUE(body(c.choice).contains(c.part)) << c.part;

    // Years(2024) lists 2024 down to 1997, newest first: 28 entries, that is 2024 - 1996.
    const QStringList years = CDbSearchDialog::Years(2024);
    EXPECT_EQ(years.size(), 2024 - 1996);
    EXPECT_EQ(years.front(), "2024");
    EXPECT_EQ(years.back(), "1997");
}

TEST(SpotInput, WhatIsTypedIsChecked) {
    using namespace spot_input;
    // Ends are trimmed, and each break, tab or control character between words becomes one blank:
    // CR LF together yields a single blank, as does the 0x01 byte.
    EXPECT_EQ(CleanLine("  line one\r\nline two\tand\x01three  "), "line one line two and three");
    // U+2028, the Unicode line separator, counts as a line break.
    EXPECT_EQ(CleanLine(QString("a") + QChar(0x2028) + "b"), "a b");
    // Accepted forms include slashed prefixes and suffixes and calls that begin with a digit.
    for (const char* good : {"K1A", "DL1ABC", "EA8/DL1ABC/P", "3B8FA", "VP2E/K1ABC", "4X6TT"})
        EXPECT_TRUE(IsPlausibleCallsign(good)) << good;
    // Rejected: empty, too short, no digit, digits only, a leading or trailing slash, a blank,
    // other punctuation, lowercase letters and a 21-character call.
    for (const char* bad : {"", "K1", "KABC", "1234", "K1A/", "/K1A", "K1 A", "K1A-#", "dl1abc",
                            "ABCDEFGHIJ1234567890X"})
        EXPECT_FALSE(IsPlausibleCallsign(bad)) << bad;
    // The accepted range runs from 100 to 250000000 kHz inclusive, with decimals as in 14025.5 and
    // 10368100.25.
    for (const char* good : {"100", "14025", "14025.5", "10368100.25", "250000000"})
        EXPECT_TRUE(IsFrequencyKHz(good)) << good;
    // Rejected: below 100, just above the top, a comma, an exponent, a sign, a trailing dot and a
    // unit after the number.
    for (const char* bad :
         {"", "99.9", "250000000.1", "14,025", "1e5", "-14025", "14025.", "abc", "14025 kHz"})
        EXPECT_FALSE(IsFrequencyKHz(bad)) << bad;
}
