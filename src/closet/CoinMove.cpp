#include "closet/CoinMove.h"

#include "platform/core/GameObject.h"

namespace ew {

void CoinMove::DescribeFields(FieldList<CoinMove>& f) {
    f.Field("coin2", &CoinMove::coin2);
}

void CoinMove::OnDisable() {
    if (GameObject* next = coin2.Get()) next->SetActive(true);
}

}  // namespace ew
