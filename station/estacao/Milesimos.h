#pragma once

#include <QtGlobal>

#include <cmath>

namespace desossa::station {

// Weights and tares are kilograms with three decimals; sums, differences and shares are
// done on whole thousandths so that binary fractions never truncate a gram away.
inline qint64 emMilesimos(double kg)
{
    return std::llround(kg * 1000.0);
}
inline double deMilesimos(qint64 milesimos)
{
    return static_cast<double>(milesimos) / 1000.0;
}

} // namespace desossa::station
