// Tells the holders of the shared prefix database (the Spots and Summit tables, the feed's
// alerts, the log book) that the country data was replaced, so that they look their calls up
// in the new records. User-interface thread only.
#pragma once

#include <QObject>
#include <memory>

class CDxccDatabase;

class CountryDataNews : public QObject {
    Q_OBJECT
public:
    static CountryDataNews& Instance();

signals:
    void Replaced(std::shared_ptr<const CDxccDatabase> database);
};
