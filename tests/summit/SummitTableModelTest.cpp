// The Summit table's rows: sorting keeps the empty rows below the spots.
#include <gtest/gtest.h>

#include "summit/SummitTableModel.h"

namespace {

// Callsigns are read in the model's current order, one per data row up to DataRowCount().
std::vector<QString> Calls(const SummitTableModel& model) {
    std::vector<QString> calls;
    for (int r = 0; r < model.DataRowCount(); ++r) calls.push_back(model.Row(r).callsign);
    return calls;
}

}  // namespace

TEST(SummitTableModelTest, EmptyRowsStayBelowTheSpotsWhicheverWayTheyAreSorted) {
    SummitTableModel model;
    // The two default-constructed rows have an empty callsign and an empty frequency.
    model.SetRows({{QStringLiteral("K1AA"), QStringLiteral("7005.0")},
                   {QStringLiteral("B1B"), QStringLiteral("14025.0")},
                   {},
                   {}});
    const std::vector<QString> none{QString(), QString()};
    // Column 1 is checked numerically. Ascending puts 7005.0 (K1AA) before 14025.0 (B1B), whereas
    // a text comparison would put "14025.0" first.
    const struct {
        int column;
        bool ascending;
        std::vector<QString> calls;
    } sorts[] = {{0, true, {"B1B", "K1AA"}},
                 {0, false, {"K1AA", "B1B"}},
                 {1, true, {"K1AA", "B1B"}},
                 {1, false, {"B1B", "K1AA"}}};
    for (const auto& s : sorts) {
        model.Sort(s.column, s.ascending);
        std::vector<QString> expected = s.calls;
        // Both empty callsigns always come last, in ascending and descending order alike.
        expected.insert(expected.end(), none.begin(), none.end());
        EXPECT_EQ(Calls(model), expected) << s.column << " " << s.ascending;
    }
}
