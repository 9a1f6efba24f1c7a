#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace orvane::cli {

enum class Align { left, right };

// Prints rows under a header in aligned columns, two spaces apart; the last column is not
// padded and no line ends in blanks. Widths count characters, not bytes.
void printTable(std::ostream& out, const std::vector<std::string>& header, const std::vector<Align>& align,
                const std::vector<std::vector<std::string>>& rows);

}  // namespace orvane::cli
