#pragma once
// The lives panel of the Classic home screen and the versus lobby: a row of icons (icon i shown
// while i < lives; empty entries skipped), a bar of the progress to the next life and, when given,
// a text of the whole seconds until it. The count and its refill over wall-clock time, also while
// the game was closed, are LifeClock's; the active scene chooses its keys and constants.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"
#include "progression/LifeClock.h"

namespace ew {

class GameObject;
class Slider;
class Text;

class LifePanel : public Component {
public:
    std::vector<Handle<GameObject>> icons;
    Handle<Slider> progressBar;
    Handle<Text> nextLifeText;
    Handle<Text> lifeText;

    int NowLife() const;
    void LifeReduce();
    void MaxLifeSet();
    void LifeRespawn();
    void UpdateLife(int life);

    static void DescribeFields(FieldList<LifePanel>& f);

    void Awake() override;
    void Update() override;

private:
    void Show();

    std::unique_ptr<LifeClock> clock_;
};

}  // namespace ew
