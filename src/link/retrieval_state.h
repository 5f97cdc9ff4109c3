#pragma once
// What a data retrieval leaves that code outside the main window still reads by name:
// the program session's field under its program-wide name.

namespace velmora {

// The data files were made from a new retrieval. Read by name in the reconversion
// settings; the rest of the program reads the session's field.
extern bool& gConvNewData;

}  // namespace velmora
