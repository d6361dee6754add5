#include "WindowState.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <algorithm>

#include "cluster/ClusterSettings.h"
#include "platform/Registry.h"

namespace window_state {

namespace {
const QString kGeometry = QStringLiteral("Geometry");
const QString kActivePage = QStringLiteral("ActivePage");
// A saved geometry is a few dozen bytes; anything much longer is not ours.
constexpr int kLongestGeometry = 400;
// Room the window needs besides the page: the frame of the terminal, the page's margins.
constexpr int kTerminalChrome = 16;
constexpr int kMarkerMargin = 15;
constexpr int kFirstStartHeight = 720;
// Wide enough for every column of the Spots table (the log book's Need and LoTW and the
// connections' Source included) in the usual fonts.
constexpr int kFirstStartWidth = 1300;
constexpr int kSmallestSide = 480;
}  // namespace

Stored Load() {
    Stored stored;
    auto key = platform::RegistryKey::Open(kKey);
    if (!key) return stored;
    if (auto text = key->ReadString(kGeometry, kLongestGeometry))
        stored.geometry = QByteArray::fromBase64(text->toLatin1());
    if (auto page = key->ReadDword(kActivePage)) stored.activePage = static_cast<int>(*page);
    return stored;
}

bool Save(const QByteArray& geometry, int activePage) {
    auto key = platform::RegistryKey::Create(kKey);
    if (!key) return false;
    const bool a = key->WriteString(kGeometry, QString::fromLatin1(geometry.toBase64()));
    const bool b =
        key->WriteDword(kActivePage, static_cast<std::uint32_t>(std::max(activePage, 0)));
    return a && b;
}

QFont TerminalFont() {
    ClusterSettings settings;
    settings.Load();
    QFont font(settings.styles.screenFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(std::max(settings.styles.fontSize, 1));
    return font;
}

int TerminalWidth(const QFont& font) {
    const QFontMetrics metrics(font);
    const int column = std::max(metrics.horizontalAdvance(QLatin1Char('M')),
                                metrics.horizontalAdvance(QLatin1Char('0')));
    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 80 * column + kMarkerMargin + scrollBar + kTerminalChrome;
}

QSize FirstStartSize(int contentWidth, const QRect& available) {
    const int width = std::max({contentWidth, kFirstStartWidth, kSmallestSide});
    const int height = std::max(kFirstStartHeight, kSmallestSide);
    // Never larger than the screen: a window that does not fit is worse than a narrow one.
    return QSize(std::min(width, available.width()), std::min(height, available.height()));
}

}  // namespace window_state
