/*
 * Draws the state of a LifeClock as icons, a count, a progress bar and a countdown. Awake creates
 * the clock; after that, each frame and each life change goes to the clock first, and Show() then
 * copies its values into the widgets. Before Awake, changes do nothing and NowLife() gives 0.
 */
#include "menu/LifePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ew {

void LifePanel::DescribeFields(FieldList<LifePanel>& f) {
    f.Field("icons", &LifePanel::icons)
        .Field("progressBar", &LifePanel::progressBar)
        .Field("nextLifeText", &LifePanel::nextLifeText)
        .Field("lifeText", &LifePanel::lifeText);
}

void LifePanel::Awake() {
    clock_ = std::make_unique<LifeClock>(world(), world().activeSceneName());
    Show();
}

int LifePanel::NowLife() const {
    return clock_ ? clock_->NowLife() : 0;
}

void LifePanel::LifeReduce() {
    if (clock_) clock_->LifeReduce();
    Show();
}

void LifePanel::MaxLifeSet() {
    if (clock_) clock_->MaxLifeSet();
    Show();
}

void LifePanel::LifeRespawn() {
    if (clock_) clock_->LifeRespawn();
    Show();
}

// Draws the number without storing it in the clock, so the next Show() overwrites it.
void LifePanel::UpdateLife(int life) {
    int i = 0;
    for (const Handle<GameObject>& icon : icons) {
        // With life 3, icons 0 to 2 show and later ones hide; an empty handle still uses up its
        // index.
        if (GameObject* o = icon.Get()) o->SetActive(i < life);
        ++i;
    }
    if (Text* t = lifeText.Get()) t->text = std::to_string(life);
}

void LifePanel::Update() {
    if (!clock_) return;
    clock_->Update();
    Show();
}

void LifePanel::Show() {
    if (!clock_) return;
    UpdateLife(clock_->life);
    const bool full = clock_->life >= clock_->maxLife();
    if (Slider* bar = progressBar.Get()) bar->SetNormalizedValue(full ? 1.0f : clock_->progress);
    if (Text* t = nextLifeText.Get()) {
        if (full || clock_->respawnTimeMinutes <= 0) {
            t->text = "FULL";
        } else {
            // Whole seconds to the next life, as minutes and seconds.
            const float interval = static_cast<float>(clock_->respawnTimeMinutes) * 60;
            // Rounding up keeps 0:00 back until progress reaches 1, and max() stops a higher
            // progress giving a negative time. For 30 minutes at progress 0.75, 1800 * 0.25 = 450
            // seconds, shown as 7:30.
            const int left = std::max(0, static_cast<int>(std::ceil(interval * (1 - clock_->progress))));
            char text[16];
            std::snprintf(text, sizeof text, "%d:%02d", left / 60, left % 60);
            t->text = text;
        }
    }
}

}  // namespace ew
