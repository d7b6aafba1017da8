#ifndef TFO_CONFIG_PLAIN_LINE_H
#define TFO_CONFIG_PLAIN_LINE_H

#include <string_view>

#include "config/line_forms.h"

namespace tfo {

// The fast path of scan_line_form for the common well-formed line: plain
// tokens of printable ASCII (0x21 to 0x7E), separated by blanks or tabs,
// with at most a newline at the end, shorter than kMaxPlainLine, whose
// number fields hold up to nine digits alone and whose one-character fields
// stand alone where more fields follow. Sets `form` and `fields` exactly as
// scan_line_form_exactly would and returns true; returns false, having
// decided nothing, at the first byte or token it does not expect (signs,
// "4y", other white space, NUL, bytes from 0x7F up, long digit runs).
bool scan_plain_line(std::string_view line, LineFields& fields, Form& form);

}  // namespace tfo

#endif
