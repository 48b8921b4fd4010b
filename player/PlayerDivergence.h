#pragma once
// What a replay names when it no longer goes as recorded: the first field of the scene
// description that differs (walked in drawing order, each node named by its path of classes and
// tags), or the first sound call that differs since the last check that matched.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

class PlayerDivergence {
  public:
    // The first difference between two scene descriptions (SceneDescription's JSON), as
    // "NODE: FIELD is X, the recording's Y"; "" when they are equal.
    static std::string firstDifference(const nlohmann::json& running,
                                       const nlohmann::json& recorded);
    // The first difference between two lists of sound calls ("op file"), as
    // "sound call N: X, the recording's Y"; "" when they are equal.
    static std::string firstSoundDifference(const std::vector<std::string>& running,
                                            const std::vector<std::string>& recorded);
    // The sound calls made since `mark` (SoundLog::recordedCount()), as "op file"; moves the mark
    // past them.
    static std::vector<std::string> soundsSince(std::size_t& mark);
};
