#pragma once
// The versus score ranking in the record store: one "ScoreRanking" record per player name with
// "playername", "score" (the best score submitted) and "cloak" (the character it was made with).
// Every call is asynchronous and completes inside the frame loop (RecordStoreClient); a failure
// of the store comes back as std::nullopt or SaveOutcome::Failed, and the caller decides.
//
// A record is changed only by the installation that made it: a device that lost its installation
// key (a reinstall that kept the save data) can no longer raise the score of its old name, and a
// save then reports SaveOutcome::NotOwner instead of passing over it as a plain error.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ew {

class RecordStoreClient;

struct RankingRow {
    std::string playername;
    std::int32_t score = 0;
    std::int32_t cloak = 0;
};

class ScoreRanking {
public:
    static inline const std::string CLASS_NAME = "ScoreRanking";
    static constexpr int TOP_COUNT = 10;

    enum class SaveOutcome {
        Created,    // a new record; objectId is its id
        Raised,     // the name's record now holds the higher score
        Unchanged,  // the record already held this score or a higher one
        NotOwner,   // the name's record belongs to another installation: nothing was changed
        Failed,     // the store did not answer or refused
    };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Failed;
        std::string objectId;
    };

    explicit ScoreRanking(RecordStoreClient& store) : store_(store) {}

    // Whether no record has exactly this name; std::nullopt when the store failed.
    void IsNameFree(const std::string& playername, std::function<void(std::optional<bool>)> done);
    // Raises the name's first record to score (with cloak), or makes the name's record.
    void Save(std::int32_t cloak, const std::string& playername, std::int32_t score,
              std::function<void(const SaveResult&)> done);
    // 1 + the number of records with a higher score: equal scores share a rank.
    void RankOf(std::int32_t score, std::function<void(std::optional<std::int64_t>)> done);
    // The records with a score above 0, highest first and by name among equals, at most TOP_COUNT.
    void Top(std::function<void(std::optional<std::vector<RankingRow>>)> done);

private:
    RecordStoreClient& store_;
};

}  // namespace ew
