// The C interface of the terminal view library libTessary.so: its entry points and the
// Scintilla message numbers that the program sends through them.
#pragma once

#include <cstdint>

class QWidget;

namespace tessary {

using uptr_t = std::uintptr_t;
using sptr_t = std::intptr_t;

// Creates a view of the type Tessary as a child of `parent` and stores in `*instance` the
// pointer that SCI_GETDIRECTPOINTER returns (the first argument of TerminalFunction).
// Returns null on failure; the caller owns the view.
using CreateViewFunction = QWidget* (*)(QWidget* parent, void** instance);
// The direct entry into a view: Scintilla's message, its two parameters and its result.
using TerminalFunctionType = sptr_t (*)(void* instance, unsigned int message, uptr_t wParam,
                                        sptr_t lParam);

inline constexpr const char* kCreateViewSymbol = "TessaryCreateView";
inline constexpr const char* kTerminalFunctionSymbol = "TerminalFunction";
inline constexpr const char* kLibraryFileName = "libTessary.so";

// The lexer of cluster text and its styles; the numbers are a contract and never change.
inline constexpr int kClusterViewerLexer = 32;
inline constexpr int kNoLexer = 1;
inline constexpr const char* kClusterViewerName = "ClusterViewer";
enum ClusterStyle : int {
    kStylePlain = 0,
    kStyleSpot = 1,
    kStyleReport = 2,
    kStyleAnnouncement = 3,
    kStyleMessage = 4,
};

// Scintilla's published message numbers (Scintilla.h is not installed here).
enum Message : unsigned int {
    SCI_CLEARALL = 2004,
    SCI_GETCURRENTPOS = 2008,
    SCI_GETSTYLEAT = 2010,
    SCI_SETUNDOCOLLECTION = 2012,
    SCI_SETVIEWWS = 2021,
    SCI_POSITIONFROMPOINT = 2022,
    SCI_GOTOLINE = 2024,
    SCI_GOTOPOS = 2025,
    SCI_GETENDSTYLED = 2028,
    SCI_SETEOLMODE = 2031,
    SCI_STARTSTYLING = 2032,
    SCI_SETCODEPAGE = 2037,
    SCI_MARKERDEFINE = 2040,
    SCI_MARKERSETFORE = 2041,
    SCI_MARKERSETBACK = 2042,
    SCI_MARKERADD = 2043,
    SCI_MARKERDELETEALL = 2045,
    SCI_MARKERGET = 2046,
    SCI_MARKERNEXT = 2047,
    SCI_STYLECLEARALL = 2050,
    SCI_STYLESETFORE = 2051,
    SCI_STYLESETBACK = 2052,
    SCI_STYLESETSIZE = 2055,
    SCI_STYLESETFONT = 2056,
    SCI_STYLESETUNDERLINE = 2059,
    SCI_SETSELFORE = 2067,
    SCI_SETSELBACK = 2068,
    SCI_SETCARETFORE = 2069,
    SCI_ENDUNDOACTION = 2079,
    SCI_SETSTYLEBITS = 2090,
    SCI_GETSELECTIONSTART = 2143,
    SCI_SETSELECTIONEND = 2144,
    SCI_GETSELECTIONEND = 2145,
    SCI_FINDTEXT = 2150,
    SCI_GETFIRSTVISIBLELINE = 2152,
    SCI_GETLINE = 2153,
    SCI_GETLINECOUNT = 2154,
    SCI_SETSEL = 2160,
    SCI_GETSELTEXT = 2161,
    SCI_LINEFROMPOSITION = 2166,
    SCI_POSITIONFROMLINE = 2167,
    SCI_POINTXFROMPOSITION = 2164,
    SCI_POINTYFROMPOSITION = 2165,
    SCI_SCROLLCARET = 2169,
    SCI_SETREADONLY = 2171,
    SCI_GETREADONLY = 2140,
    SCI_EMPTYUNDOBUFFER = 2175,
    SCI_GETTEXT = 2182,
    SCI_GETTEXTLENGTH = 2183,
    SCI_GETDIRECTFUNCTION = 2184,
    SCI_GETDIRECTPOINTER = 2185,
    SCI_VISIBLEFROMDOCLINE = 2220,
    SCI_DOCLINEFROMVISIBLE = 2221,
    SCI_SETMARGINWIDTHN = 2242,
    SCI_GETMARGINWIDTHN = 2243,
    SCI_SETMARGINMASKN = 2244,
    SCI_SETWRAPMODE = 2268,
    SCI_GETWRAPMODE = 2269,
    SCI_SETSCROLLWIDTH = 2274,
    SCI_TEXTHEIGHT = 2279,
    SCI_APPENDTEXT = 2282,
    SCI_SETFOLDMARGINCOLOUR = 2290,
    SCI_LINELENGTH = 2350,
    SCI_SETVIEWEOL = 2356,
    SCI_SETMODEVENTMASK = 2359,
    SCI_USEPOPUP = 2371,
    SCI_SETEMPTYSELECTION = 2556,
    SCI_SETFIRSTVISIBLELINE = 2613,
    SCI_DELETERANGE = 2645,
    SCI_SETLEXER = 4001,
    SCI_GETLEXER = 4002,
    SCI_COLOURISE = 4003,
    SCI_SETLEXERLANGUAGE = 4006,
    SCI_GETLEXERLANGUAGE = 4012,
};

inline constexpr int SCFIND_WHOLEWORD = 2;
inline constexpr int SC_MARK_ARROW = 2;
inline constexpr int SC_MARK_SHORTARROW = 4;
inline constexpr int STYLE_DEFAULT = 32;

// The argument of SCI_FINDTEXT (Scintilla's Sci_TextToFind on this platform).
struct TextToFind {
    long cpMin;
    long cpMax;
    const char* text;
    long foundMin;
    long foundMax;
};

}  // namespace tessary
