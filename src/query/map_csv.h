#ifndef TFO_QUERY_MAP_CSV_H
#define TFO_QUERY_MAP_CSV_H

#include <string>
#include <vector>

namespace tfo {

// One configuration on an axis of the map: "FR_AMR 12".
struct MapEntry {
  std::string type_name;  // printed, unpadded
  int number = 0;
};

// Every preferred configuration of every type, types in their numbering and
// numbers rising; a GSM type, whose number does not matter, once with
// number 1, as the help text writes it.
std::vector<MapEntry> map_axis();

// The map as CSV (RFC 4180, CRLF after each row), as the page downloads it:
// the header line,verdict,outcome, then one row for each pair of axis
// entries, local down and distant across in axis order. The verdict is the
// text the console prints after "==> ", line ends included (the message of
// a rejected line), and the outcome outcome_name's ("rejected" for a
// rejected line).
std::string map_csv();

}  // namespace tfo

#endif
