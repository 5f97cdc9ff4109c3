/*
 * Writes the headers of five magnetic data files from constant tables. Each public function only
 * chooses a base column count, a channel table, a colour line and a trend line; Write turns them
 * into text, so a change there reaches all five. The frame lines come first, then the channels
 * with the colour line among them, and the trend line closes the header.
 */
#include "conversion/magnetic_headers.h"

#include <span>
#include <string_view>

namespace velmora {
namespace {

// Indexed from 0 here, so entry 0 belongs to channel 1. A channel table may hold at most eight
// entries, since Write does not check the index.
const char* const kPrefixes[] = {"#9\tChannel 1:",  "#10\tChannel 2:", "#14\tChannel 3:", "#18\tChannel 4:",
                                 "#22\tChannel 5:", "#23\tChannel 6:", "#24\tChannel 7:", "#25\tChannel 8:"};

struct MagChannel {
  std::string_view caption;
  std::string_view column;
  int decimals;
};

// Holds views only, so the tables and texts behind it must outlive the call to Write; the
// constants and literals used here do.
struct MagHeader {
  // In each header below this is the number of channels plus 2: 10 for eight channels, 5 for
  // three. Adding a channel to a table means raising it too.
  int baseColumns;
  std::span<const MagChannel> channels;
  std::string_view colours;
  std::string_view trend;
};

constexpr MagChannel kMnr[] = {{"Fn", "Fn", 0}, {"Fr", "Fr", 0}, {"Un", "Un", 0}, {"Vn", "Vn", 0},
                               {"Wn", "Wn", 0}, {"Ur", "Ur", 0}, {"Vr", "Vr", 0}, {"Wr", "Wr", 0}};
constexpr MagChannel kMhn[] = {{"Hn", "Hn", 0}, {"Uhn", "Uhn", 0}, {"Vhn", "Vhn", 2}};
constexpr MagChannel kMag[] = {
    {"Mag. vector(nT)", "F", 2}, {"Axes U,V,W (nT)", "U", 2}, {"Axes U,V,W (nT)", "V", 2}, {"Axes U,V,W (nT)", "W", 2}};
constexpr MagChannel kBmd[] = {{"UVWuncor", "Ur", 0},     {"UVWuncor", "Vr", 0},     {"UVWuncor", "Wr", 0},
                               {"UVWrcor-UVWr", "Ud", 0}, {"UVWrcor-UVWr", "Vd", 0}, {"UVWrcor-UVWr", "Wd", 0}};
constexpr MagChannel kBad[] = {{"XYZ", "Xr", 0},      {"XYZ", "Yr", 0},      {"XYZ", "Zr", 0},
                               {"Diff-XYZ", "Xd", 0}, {"Diff-XYZ", "Yd", 0}, {"Diff-XYZ", "Zd", 0}};

constexpr std::string_view kPlainColours = "#19\tLine color:\t1\t2\t3\t4";

std::string Write(const HeaderInputs& in, const MagHeader& h) {
  std::string out;
  const auto add = [&out](std::string_view text) {
    out.append(text);
    out.append("\r\n");
  };
  const DataFileChoices& c = in.choices;
  // A value of 1 gives date and time a column each, which sets file type 0 and adds one to the
  // columns: 6 becomes 7.
  const bool separate = c.dateTimeTogether == 1;
  add("#B\tDate-time:\t" + in.dateTimeText);
  add("#1\tRecorder:\t" + in.recorderText);
  add(separate ? "#2\tFile type:\t0" : "#2\tFile type:\t1");
  add("#3\tColumns:\t" + std::to_string(h.baseColumns + (separate ? 1 : 0)));
  // The channel count is the number of channel lines that follow: a reader that trusted a
  // larger count would look for channels the file does not have.
  add("#4\tChannels:\t" + std::to_string(h.channels.size()));
  add("#5\tField separation:\t" + std::to_string(c.fieldSepChoice));
  add("#6\tDecimal point:\t" + std::to_string(c.decimalPoint));
  add("#7\tDate def.:\t" + std::to_string(c.dateFormat) + "\t" + std::to_string(c.dateSepChoice));
  add("#8\tTime def.:\t" + std::to_string(c.timeSepChoice));
  // With six channels the colour line stands between channels 4 and 5; with three it follows
  // channel 3. Each set gets it once, as the two conditions cannot hold for different channels of
  // one set.
  for (std::size_t i = 0; i < h.channels.size(); ++i) {
    const MagChannel& ch = h.channels[i];
    add(std::string(kPrefixes[i]) + "\t" + std::string(ch.caption) + "\t" + std::string(ch.column) + "\t" +
        std::to_string(ch.decimals) + "\t1");
    // The colours of channels 1 to 4 follow the fourth channel, or the last one of a shorter set.
    if (i + 1 == 4 || (h.channels.size() < 5 && i + 1 == h.channels.size())) add(h.colours);
  }
  add(h.trend);
  return out;
}

}  // namespace

std::string WriteMnrHeader(const HeaderInputs& in) {
  // The only full set of eight, using every prefix.
  return Write(in, {10, kMnr, kPlainColours, "#30\tTrend Type Number:\t7"});
}

std::string WriteMhnHeader(const HeaderInputs& in) {
  return Write(in, {5, kMhn, kPlainColours, "#30\tTrend Type Number:\t2"});
}

std::string WriteMagHeader(const HeaderInputs& in) {
  // Has a colour line of its own; with four channels it falls directly before the trend line.
  return Write(in, {6, kMag, "#19\tLine color:\t9\t3\t4\t5", "#30\tTrend Type Number:\t9"});
}

std::string WriteBmdHeader(const HeaderInputs& in) {
  // Differs from the .BAD form below only in its channel table and trend number.
  return Write(in, {8, kBmd, kPlainColours, "#30\tTrend Type Number:\t22"});
}

std::string WriteBadHeader(const HeaderInputs& in) {
  return Write(in, {8, kBad, kPlainColours, "#30\tTrend Type Number:\t23"});
}

}  // namespace velmora
