#pragma once
// The options screen: plays the first stage band's music, shows the version, carries the saved
// music, effects and voice volumes on three sliders and writes each change back at once; its
// return button goes back to the scene the player came from.
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "platform/ui/UiActions.h"

namespace ew {

class Slider;
class Text;

class Option : public Component, public UiActions<Option> {
public:
    Handle<Text> verText;
    Handle<Slider> bgmSlider;
    Handle<Slider> seSlider;
    Handle<Slider> voiceSlider;
    // False until the sliders carry the saved values; slider changes before that are ignored.
    bool initComp = false;

    void ReturnScene();

    static void DescribeFields(FieldList<Option>& f);
    static void DescribeUiActions(UiActionList<Option>& a) { a.Action("ReturnScene", &Option::ReturnScene); }

    void Awake() override;
    void Start() override;

private:
    void OnBgmChanged(float value);
    void OnSeChanged(float value);
    void OnVoiceChanged(float value);
    void SaveVolume(const std::string& key, float value);
};

}  // namespace ew
