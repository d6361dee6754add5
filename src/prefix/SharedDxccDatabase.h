// The prefix database of the program folder, loaded once and shared read-only by every page
// that looks callsigns up (the DXCC page for queries, the Spots page for each spot).
#pragma once

#include <memory>

class CDxccDatabase;

// Loads url/DXCC.dat of the program folder on first use; later calls share that copy. A
// changed program folder loads its own file (holders of the old copy keep theirs).
std::shared_ptr<const CDxccDatabase> SharedDxccDatabase();
// Loads url/DXCC.dat of the program folder afresh (its data was replaced) and tells the
// holders through CountryDataNews; holders of the old copy keep it until they take the new.
std::shared_ptr<const CDxccDatabase> ReloadSharedDxccDatabase();
