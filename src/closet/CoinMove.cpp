/*
 * Passes the flight on through enable and disable events alone; no timer is kept, and an empty
 * coin2 ends the chain.
 */
#include "closet/CoinMove.h"

#include "platform/core/GameObject.h"

namespace ew {

void CoinMove::DescribeFields(FieldList<CoinMove>& f) {
    f.Field("coin2", &CoinMove::coin2);
}

void CoinMove::OnDisable() {
    if (GameObject* next = coin2.Get()) next->SetActive(true);
}

void CoinChain::DescribeFields(FieldList<CoinChain>& f) {
    f.Field("first", &CoinChain::first);
}

void CoinChain::OnEnable() {
    if (GameObject* coin = first.Get()) coin->SetActive(true);
}

}  // namespace ew
