#pragma once
// The crow: hovers always and flies at 4 like the witch, but never looks and never stops: every
// attackSpan seconds (the first after attackSpan) it drops a copy of attackEffect where it is. A
// trap or a weapon kills it, by contact or by volume; its ragdoll takes its place.
//
// Each physics step: dead: the ragdoll and nothing else; the hover; the drop when due; then Fly
// while it can move.
#include "enemies/Flyer.h"
#include "stage/StageFields.h"

namespace ew {

class EnemyManagerCrow : public Flyer {
public:
    StageSeconds attackSpan{2};  // stage data
    float attackTimeLeft = 0;    // until the next drop
    AssetRef attackEffect;       // stage data: what it drops

    static void DescribeFields(FieldList<EnemyManagerCrow>& f);

    void Attack();

    void Start() override;
    void FixedUpdate() override;

protected:
    bool DiesBy(std::string_view tag, ContactKind kind) const override;

private:
    PrefabTemplate drop_;
};

}  // namespace ew
