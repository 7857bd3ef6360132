/*
 * Prints each token's event count while adding it up; a store without events yields only "total
 * 0".
 */
#include "AnalyticsReport.h"

namespace ew::server {

void WriteAnalyticsReport(store::RecordStore& store, std::ostream& out) {
    std::int64_t total = 0;
    for (const auto& [token, count] : store.EventCounts()) {
        out << token << ' ' << count << '\n';
        total += count;
    }
    out << "total " << total << '\n';
}

}  // namespace ew::server
