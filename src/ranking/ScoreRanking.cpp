/*
 * Translates ranking questions into queries on the record store and the answers into plain values
 * for the caller. Saving takes two steps: find the name's record, then create it, update it or
 * leave it alone, depending on what came back; the other calls need one query. The callbacks own a
 * copy of done and do not touch this object, so they may run after it is gone.
 */
#include "ranking/ScoreRanking.h"

#include <cstdint>
#include <utility>

#include "platform/cloud/RecordStoreClient.h"

namespace ew {

namespace {

constexpr int kForbidden = 403;

// The Part's fields are 32-bit; a stored value beyond that range is clamped, not wrapped.
std::int32_t Int32Of(const CloudRecord& record, const std::string& field) {
    // A stored 3,000,000,000 comes back as 2,147,483,647, where a bare cast would give a negative
    // number.
    const std::int64_t value = record.Int(field);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

CloudQuery NameIs(const std::string& playername) {
    return CloudQuery().Where("playername", CloudOp::Equal, playername);
}

}  // namespace

void ScoreRanking::IsNameFree(const std::string& playername, std::function<void(std::optional<bool>)> done) {
    store_.Count(CLASS_NAME, NameIs(playername), [done = std::move(done)](const CloudResult<std::int64_t>& r) {
        done(r.Ok() ? std::optional<bool>(r.value == 0) : std::nullopt);
    });
}

void ScoreRanking::Save(std::int32_t cloak, const std::string& playername, std::int32_t score,
                        std::function<void(const SaveResult&)> done) {
    // The first record found by the name's order of creation, so every device picks the same one.
    CloudQuery query = NameIs(playername).OrderBy("createdAt").OrderBy("objectId").Limit(1);
    // The store outlives this object, which a scene may remove while the find is under way.
    store_.Find(CLASS_NAME, query,
                [store = &store_, cloak, playername, score, done = std::move(done)](
                    const CloudResult<std::vector<CloudRecord>>& found) {
                    if (!found.Ok()) return done({SaveOutcome::Failed, {}});
                    // Makes the completion handler that Create and Update share: the argument is
                    // the outcome a success stands for, a 403 becomes NotOwner and other errors
                    // become Failed. done is copied in, because the handler must outlast this
                    // callback.
                    auto answered = [done](SaveOutcome success) {
                        return [done, success](const CloudResult<CloudRecord>& r) {
                            if (r.Ok()) return done({success, r.value.objectId});
                            done({r.error->status == kForbidden ? SaveOutcome::NotOwner : SaveOutcome::Failed, {}});
                        };
                    };
                    if (found.value.empty()) {
                        store->Create(CLASS_NAME,
                                      {{"cloak", std::int64_t{cloak}},
                                       {"playername", playername},
                                       {"score", std::int64_t{score}}},
                                      answered(SaveOutcome::Created));
                        return;
                    }
                    const CloudRecord& first = found.value.front();
                    // An equal score writes nothing, so the stored cloak stays as well: 120
                    // submitted against a stored 120 gives Unchanged, while 121 goes on to Update.
                    if (first.Int("score") >= score) return done({SaveOutcome::Unchanged, first.objectId});
                    // Cloak and score are sent together, so the record keeps the character that
                    // made its best score.
                    store->Update(CLASS_NAME, first.objectId,
                                  {{"cloak", std::int64_t{cloak}}, {"score", std::int64_t{score}}},
                                  answered(SaveOutcome::Raised));
                });
}

void ScoreRanking::RankOf(std::int32_t score, std::function<void(std::optional<std::int64_t>)> done) {
    // With stored scores 90, 80, 80 and 50, a score of 80 has one record above it and ranks 2, and
    // a score of 50 has three and ranks 4.
    store_.Count(CLASS_NAME, CloudQuery().Where("score", CloudOp::Greater, std::int64_t{score}),
                 [done = std::move(done)](const CloudResult<std::int64_t>& r) {
                     done(r.Ok() ? std::optional<std::int64_t>(r.value + 1) : std::nullopt);
                 });
}

void ScoreRanking::Top(std::function<void(std::optional<std::vector<RankingRow>>)> done) {
    const CloudQuery query = CloudQuery()
                                 .Where("score", CloudOp::Greater, std::int64_t{0})
                                 .OrderBy("score", true)
                                 .OrderBy("playername")
                                 .Limit(TOP_COUNT);
    store_.Find(CLASS_NAME, query, [done = std::move(done)](const CloudResult<std::vector<CloudRecord>>& r) {
        // nullopt stands for a failed store, an empty list for a ranking without a positive score.
        if (!r.Ok()) return done(std::nullopt);
        std::vector<RankingRow> rows;
        for (const CloudRecord& record : r.value)
            rows.push_back({record.String("playername"), Int32Of(record, "score"), Int32Of(record, "cloak")});
        done(std::move(rows));
    });
}

}  // namespace ew
