// The DX Summit web forms as the program fills them in: the two hidden state fields taken
// from a fetched form page, and the form bodies of a spot, an announcement and a search.
#pragma once

#include <QByteArray>
#include <QString>

struct HiddenFields {
    QString viewState;
    QString eventValidation;
    bool Complete() const { return !viewState.isEmpty() && !eventValidation.isEmpty(); }
};

namespace form_exchange {

// Takes the values of "__VIEWSTATE" and "__EVENTVALIDATION" from the page's lines of 40 or
// more characters (later lines win). Values of 10 characters or less are not taken; "+" and
// "=" in a taken value are written "%2B" and "%3D". Values not found keep what `fields` held.
void ExtractHiddenFields(const QByteArray& page, HiddenFields& fields);

// The stored copy of the form fetched from `formUrl` (the archive file the engine wrote for
// it); false when it cannot be read (the fields then stay as they were).
bool ReadHiddenFields(const QString& formUrl, HiddenFields& fields);

// A text typed by the user as a form value: letters, digits and "*-._" stay, a blank becomes
// "+", everything else its UTF-8 bytes as %XX. Without this a "&" or "=" in a comment would
// cut it or make a field of its own, and a "+" would arrive as a blank.
QString FormValue(const QString& text);

QString SpotFormBody(const HiddenFields& fields, const QString& callsign, const QString& frequency,
                     const QString& comment);
QString AnnouncementFormBody(const HiddenFields& fields, const QString& text);

struct SearchChoice {
    QString text;    // callsign or free text
    QString object;  // "DX CALL" or "ANY"
    QString year;    // empty: 2010
    QString band;    // "ALL": empty
    QString mode;    // "ALL": empty
    QString count;   // empty: 25
};
QString SearchFormBody(const HiddenFields& fields, const SearchChoice& choice);

// What the Summit page posts for a spot or announcement: the user's DX Summit callsign in
// front of the form body and CR LF behind it.
QString SpotPostBody(const QString& callsign, const QString& formBody);

// The engine's limit for a posted form, in bytes.
constexpr int kMaxBodyBytes = 2047;

}  // namespace form_exchange
