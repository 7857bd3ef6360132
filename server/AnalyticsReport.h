#pragma once
// emberwalk-server analytics-report: the number of analytics events per token.
#include <ostream>

#include "store/RecordStore.h"

namespace ew::server {

// One line per token, "<token> <count>", by token; then "total <count>".
void WriteAnalyticsReport(store::RecordStore& store, std::ostream& out);

}  // namespace ew::server
