#pragma once
// The named styles a character recipe may choose from, one list per slot. The mesh code handles
// exactly these (and the recipe reader refuses others).
#include <string>
#include <vector>

namespace ew::assetgen {

struct CharacterStyles {
    static const std::vector<std::string>& Hair();
    static const std::vector<std::string>& Headwear();
    static const std::vector<std::string>& Beard();
    static const std::vector<std::string>& Face();
    static const std::vector<std::string>& Top();
    static const std::vector<std::string>& Bottom();
    static const std::vector<std::string>& Back();
    static const std::vector<std::string>& Hand();
};

}  // namespace ew::assetgen
