/*
 * Gives two shared chart settings their starting values: 20 rows, no refit pending.
 */
#include "data/chart_globals.h"

namespace velmora {

uint16_t gChartRefreshEvery = 20;
bool gRefitVerticalAxes = false;

}  // namespace velmora
