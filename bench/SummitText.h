// DX Summit answers for the benchmarks: the largest listing the site serves (1000 spots), as
// the JSON spot list and as an HTML listing page.
#pragma once

#include <QByteArray>
#include <QString>

namespace summit_text {

// Seven callsigns with a trailing digit; 7 and 10 share no factor, so the pair repeats only every
// 70 spots, e.g. i=12 gives "3B8FA2".
inline QString DxCall(int i) {
    static const char* const kCalls[] = {"JA1XYZ", "VK9DX", "ZL2ABC", "PY2AA",
                                         "K1ABC",  "3B8FA", "OH0Z"};
    return QString::fromLatin1(kCalls[i % 7]) + QString::number(i % 10);
}

// For i below 757, i*37 stays under 28000 and the frequency simply rises by 37 kHz per spot; at
// i=999 it is 1800+8963=10763.
inline int KHz(int i) { return 1800 + (i * 37) % 28000; }

inline QByteArray ThousandSpotJson() {
    QByteArray json = "[";
    for (int i = 0; i < 1000; ++i) {
        if (i) json += ",\n";
        // Each frequency gets ".5" appended, and the minute is i%60 padded to two digits, so i=5
        // gives "12:05:07".
        json += QStringLiteral(R"({"id":%1,"de_call":"OH2BH","dx_call":"%2","frequency":%3.5,)"
                               R"("info":"CW 599 tnx QSO","time":"2024-03-01T12:%4:07",)"
                               R"("dx_country":"Japan","dx_latitude":35.5,"dx_longitude":139.7})")
                    .arg(60000 + i)
                    .arg(DxCall(i))
                    .arg(KHz(i))
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    }
    // A comma goes only between records, so the last one is followed directly by the closing
    // bracket.
    return json + "]\n";
}

inline QByteArray ThousandSpotPage() {
    QByteArray page = "<html><head><title>DX Spots</title></head><body><pre>\r\n";
    for (int i = 0; i < 1000; ++i) {
        // Fixed columns: spotter padded to 13, frequency right-aligned in 9, a space, DX call in
        // 13, then a comment holding an HTML entity.
        QString line = QStringLiteral("OH2BH").leftJustified(13) +
                       QString::number(KHz(i)).append(".5").rightJustified(9) + ' ' +
                       DxCall(i).leftJustified(13) + QStringLiteral("CW 599 &amp; tnx");
        // The first part is 52 characters, so padding to 66 puts the time at a fixed column;
        // leftJustified pads and never cuts.
        line = line.leftJustified(66) + QStringLiteral("1234Z");
        // 71 characters padded to 84, then the region and a CRLF line end.
        page += line.leftJustified(84).toLatin1() + "EU\r\n";
    }
    return page + "</pre></body></html>\r\n";
}

}  // namespace summit_text
