// The log book's settings, the [LogBook] group of the settings file (SOFTWARE\Orvale\LogBook):
// the logs (File1, File2, ... full paths), which confirmations count, the LoTW list, and per
// need status its alert and its row colour.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "NeedStatus.h"

// What a needed spot raises, per status; bits of one value.
enum NeedAlert : std::uint32_t { kNeedSound = 1, kNeedVoice = 2, kNeedNotification = 4 };

inline const QString kLogBookKey = QStringLiteral("SOFTWARE\\Orvale\\LogBook");
// A colour value that means "no colour of its own" (the colour picker's automatic marker).
inline constexpr std::uint32_t kNoRowColour = 0xFF000000u;

struct LogBookSettings {
    QStringList files;
    std::uint32_t confirmations;                          // Confirmation bits (LogQso.h)
    QString lotwFile;                                     // empty: LotwList::ShippedFile()
    std::array<std::uint32_t, kNeedStatusCount> alerts;   // NeedAlert bits, by status
    std::array<std::uint32_t, kNeedStatusCount> colours;  // row backgrounds 0x00BBGGRR

    LogBookSettings();
    // Missing values keep the defaults; File1, File2 ... are read up to a gap of some length,
    // so that a file written by hand with a number left out still gives all its logs.
    static LogBookSettings Load();
    bool Save() const;

    std::uint32_t AlertOf(NeedStatus status) const;
    std::uint32_t ColourOf(NeedStatus status) const;
    QString LotwFileInUse() const;

    static std::array<std::uint32_t, kNeedStatusCount> DefaultColours();
    // The value names of a status ("New", "NewBand" ...), for "Alert..." and "Color...".
    static QString ValueStem(NeedStatus status);
};
