#include "closet/CoinMove.h"

#include "platform/core/GameObject.h"

namespace ew {

void CoinMove::OnDisable() {
    if (GameObject* next = coin2.Get()) next->SetActive(true);
}

}  // namespace ew
