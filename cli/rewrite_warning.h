#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "profile/rewrite_report.h"

namespace brenvola {

// The warnings of one rewrite, each the text of a line: what it changed
// besides what was asked, as one sentence ("besides what was asked, the save
// changed Ilive: ...; bytes 1000 to 1011 ..."), and each DNS server asked for
// that is not a dotted IPv4 address, which the device cannot use. length is
// the file's length before the rewrite. A secret's value is never told.
std::vector<std::string> RewriteWarnings(const RewriteReport& report, std::size_t length);

} // namespace brenvola
