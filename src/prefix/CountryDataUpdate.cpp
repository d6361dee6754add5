/*
 * Keeps the country-data download address under a settings key and installs new country data.
 * Installing converts the bytes, reads the converted text back as a check, writes it over
 * url/DXCC.dat and then reloads the shared database, in that order. Each failing step returns a
 * message for the user and leaves both the file and the loaded data as they were. Only the last
 * step sets replaced.
 */
#include "CountryDataUpdate.h"

#include "CDxccDatabase.h"
#include "CountryFileConverter.h"
#include "SharedDxccDatabase.h"
#include "platform/OwnFile.h"
#include "platform/ProgramFolder.h"
#include "platform/Registry.h"

namespace {
const QString kUrl = QStringLiteral("Url");
constexpr int kLongestUrl = 1024;
}  // namespace

QString CountryDataUrl() {
    auto key = platform::RegistryKey::Open(kCountryDataKey);
    // A missing key, a failed read or a value that trims to nothing all give the default address.
    const QString url =
        key ? key->ReadString(kUrl, kLongestUrl).value_or(QString()).trimmed() : QString();
    return url.isEmpty() ? kDefaultCountryDataUrl : url;
}

bool StoreCountryDataUrl(const QString& url) {
    auto key = platform::RegistryKey::Create(kCountryDataKey);
    // The address is stored trimmed. This returns false when the key does not open or the write
    // fails. Storing a blank address makes CountryDataUrl fall back to the default.
    return key && key->WriteString(kUrl, url.trimmed());
}

CountryDataResult InstallCountryData(const QByteArray& bytes, const QString& source,
                                     const QDate& fileDate) {
    CountryDataResult result;
    // The data in use lends its ADIF numbers to a cty.dat, which names none. When no data is
    // loaded, get() passes null and no numbers are taken over.
    const std::shared_ptr<const CDxccDatabase> current = SharedDxccDatabase();
    const CountryConversion conversion = ConvertCountryFile(bytes, current.get(), fileDate);
    if (!conversion) {
        result.message = QStringLiteral(
                             "%1 is no country file the program can use, and the "
                             "country data stays as it was. %2")
                             .arg(source, conversion.error);
        return result;
    }
    // What is written must read back as whole data before it replaces anything.
    CDxccDatabase check;
    check.LoadRecordsFromText(QString::fromLatin1(conversion.dxccDat));
    // The read-back must yield more records than converted entities. As many or fewer means lines
    // were lost, and nothing is written.
    if (check.Records().size() <= conversion.entities) {
        result.message = QStringLiteral(
                             "The data converted from %1 does not read back whole; the "
                             "country data stays as it was.")
                             .arg(source);
        return result;
    }
    const QString target = platform::UrlFile(QStringLiteral("DXCC.dat"));
    QString error;
    // A link the user put in its place is theirs: not written through, not replaced.
    if (!platform::WriteOwnFile(target, conversion.dxccDat, platform::InPlace::Refuse, &error)) {
        result.message = QStringLiteral("The country data could not be replaced: %1").arg(error);
        return result;
    }
    // The shared data is reloaded only after the file was written, so a failed write leaves the
    // loaded data and the file matching.
    ReloadSharedDxccDatabase();
    result.replaced = true;
    result.message = QStringLiteral("Country data %1 from %2 is in use: %3 entities.")
                         .arg(conversion.version.isEmpty() ? QStringLiteral("without a version")
                                                           : conversion.version,
                              source)
                         .arg(conversion.entities);
    return result;
}
