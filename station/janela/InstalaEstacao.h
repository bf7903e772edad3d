#pragma once

namespace desossa::station {

// Makes the entry list's "I&niciar" open the weighing station for its current row (called
// once by the plug-in's wiring, before the list is opened).
void instalarEstacao();

} // namespace desossa::station
