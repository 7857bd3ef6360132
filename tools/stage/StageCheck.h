#pragma once
// Whether a stage template is well formed, as built by the game at the start of play: its faults,
// one line each naming the object and the field.
#include <string>
#include <vector>

namespace ew::stagetool {

// KEY: a stage number, name or catalogue key; FILE: a template file of the catalogue. Throws
// InputError for a stage the catalogue does not have.
std::vector<std::string> CheckStage(const std::string& keyOrFile);

}  // namespace ew::stagetool
