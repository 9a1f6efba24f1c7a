/*
 * Prints rows as columns as wide as their widest cell, two blanks apart. Widths are taken from the
 * header and every row before anything is printed, so the whole table must be at hand. No row may
 * have more cells than the header, and `align` needs an entry for each column.
 */
#include "cli/text_table.h"

#include <algorithm>

namespace orvane::cli {
namespace {

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// as one.
std::size_t characters(const std::string& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void printTable(std::ostream& out, const std::vector<std::string>& header, const std::vector<Align>& align,
                const std::vector<std::vector<std::string>>& rows) {
  std::vector<std::size_t> widths(header.size(), 0);
  auto measure = [&widths](const std::vector<std::string>& row) {
    for (std::size_t i = 0; i < row.size() && i < widths.size(); ++i) widths[i] = std::max(widths[i], characters(row[i]));
  };
  measure(header);
  for (const auto& row : rows) measure(row);

  auto print = [&](const std::vector<std::string>& row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool last = i + 1 == row.size();
      const std::string padding(widths[i] - characters(row[i]), ' ');
      if (align[i] == Align::right) line += padding + row[i];
      else line += last ? row[i] : row[i] + padding;
      if (!last) line += "  ";
    }
    // On a line of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);  // empty last cells leave no trailing blanks
    out << line << "\n";
  };
  print(header);
  for (const auto& row : rows) print(row);
}

}  // namespace orvane::cli
