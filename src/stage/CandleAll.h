#pragma once
// The candle order puzzle: its candles report as they are lit. Once as many lightings as candles
// have come, the attempt ends: all in the order 1, 2, 3 ... opens the switch candle's birdcage
// (and the candles stay lit); any other order puts every candle out for a new attempt.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Object.h"

namespace ew {

class Candle;

class CandleAll : public Component {
public:
    // Stage data.
    std::vector<Handle<Candle>> _targetCandles;
    Handle<Candle> _switchCandle;
    // State.
    int _currentNo = 0;
    int _candleCnt = 0;
    bool _orderResult = true;

    void SendCandleNo(int no);

    static void DescribeFields(FieldList<CandleAll>& f);
};

}  // namespace ew
