/*
 * Judges an attempt only when its last lighting is in, so a mistake shows no sooner. With three
 * candles lit 1, 3, 2, the 3 fails against 1 + 1; the 2 then matches, but the result stays false
 * and the attempt resets.
 */
#include "stage/CandleAll.h"

#include "stage/Candle.h"

namespace ew {

void CandleAll::DescribeFields(FieldList<CandleAll>& f) {
    f.Field("_targetCandles", &CandleAll::_targetCandles)
        .Field("_switchCandle", &CandleAll::_switchCandle)
        .Field("_currentNo", &CandleAll::_currentNo)
        .Field("_candleCnt", &CandleAll::_candleCnt)
        .Field("_orderResult", &CandleAll::_orderResult);
}

void CandleAll::SendCandleNo(int no) {
    // 1.
    ++_candleCnt;
    // 2.
    if (no == _currentNo + 1)
        _currentNo = no;
    else
        _orderResult = false;
    // 3.
    if (_candleCnt != static_cast<int>(_targetCandles.size())) return;
    // 4.
    if (_orderResult) {
        // The count is kept, so a further report goes past the size and cannot open the cage
        // again.
        if (Candle* candle = _switchCandle.Get()) candle->BirdcageMove();
        return;
    }
    // 5.
    _currentNo = 0;
    _candleCnt = 0;
    _orderResult = true;
    for (const Handle<Candle>& handle : _targetCandles)
        if (Candle* candle = handle.Get()) candle->FireOff();
}

}  // namespace ew
