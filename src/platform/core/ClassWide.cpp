#include "platform/core/ClassWide.h"

#include <algorithm>
#include <vector>

namespace ew {
namespace {

// Function-local, so it exists before the first field of any translation unit registers and
// outlives the last one that leaves.
std::vector<ClassWideField*>& Registry() {
    static std::vector<ClassWideField*> fields;
    return fields;
}

}  // namespace

ClassWideField::ClassWideField() {
    Registry().push_back(this);
}

ClassWideField::~ClassWideField() {
    auto& fields = Registry();
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
}

void ResetClassWideFields() {
    for (ClassWideField* field : Registry()) field->Reset();
}

}  // namespace ew
