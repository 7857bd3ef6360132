/*
 * Turns the text of a clicked stage button back into a number and hands it to the Classic scene
 * through a class-wide value.
 */
#include "menu/StageSelect.h"

#include <charconv>
#include <string>

#include "foundation/SceneNames.h"
#include "menu/MenuSceneLoad.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace ew {

void StageSelect::SelectClick() {
    Transform* root = transform().root();
    if (root && root->childCount() > 0) root->GetChild(0)->gameObject().SetActive(false);
    if (transform().childCount() == 0) return;
    const Text* label = transform().GetChild(0)->gameObject().GetComponent<Text>();
    if (!label) return;
    int number = 0;
    const std::string& shown = label->text;
    // The whole label must be digits: "021" gives 21, while "21a" is refused because parsing stops
    // early.
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), number);
    // A label that is no number picks nothing rather than some other stage.
    if (error != std::errc() || end != shown.data() + shown.size() || number <= 0) return;
    // Stored before the load, so the new scene can already read it.
    isSelectStageNo = number;
    LoadMenuScene(world(), SceneName::Classic);
}

}  // namespace ew
