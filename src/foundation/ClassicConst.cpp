/*
 * Looks up per-stage settings in tables of stage limits: FirstMatch returns the first entry whose
 * key passes, so a table's order decides the result and its keys must ascend for the nearest limit
 * to win.
 */
#include "foundation/ClassicConst.h"

namespace ew {
namespace {

// The readers' one walk: the first entry, in table order, whose key passes.
template <class Table, class KeyTest>
const typename Table::value_type* FirstMatch(const Table& table, KeyTest keyPasses) {
    for (const auto& entry : table)
        if (keyPasses(entry.first)) return &entry;
    return nullptr;
}

}  // namespace

int ClassicConst::FloorMaterialIndex(int stageNo) {
    // The key is an exclusive limit: were the keys 10 and 20, stage 10 would take the entry of 20.
    const auto* entry = FirstMatch(floorMaterialDic, [stageNo](int key) { return key > stageNo; });
    return entry ? entry->second : 0;
}

int ClassicConst::SkyMaterialIndex(int stageNo) {
    const auto* entry = FirstMatch(skyMaterialDic, [stageNo](int key) { return key > stageNo; });
    return entry ? entry->second : 0;
}

std::optional<int> ClassicConst::LevelRate(int clearedStageNumber) {
    // Here the limit is inclusive, so stage 10 would take the entry of 10.
    const auto* entry =
        FirstMatch(levelRateDic, [clearedStageNumber](int key) { return key >= clearedStageNumber; });
    if (!entry) return std::nullopt;
    return entry->second;
}

ClassicConst::BgmTrack ClassicConst::StageBgm(int stageNo) {
    const auto* entry = FirstMatch(audioBgmDic, [stageNo](int key) { return key > stageNo; });
    if (!entry) return {};
    // The entry's position doubles as the index of its volume, so both tables must keep the same
    // order.
    return {entry->second, audioBgmDicVolume[static_cast<std::size_t>(entry - audioBgmDic.data())]};
}

}  // namespace ew
