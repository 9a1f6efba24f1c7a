/*
 * Builds the two sentences that name a list of things, joining the names with a comma before each
 * one but the first; both expect at least one name.
 */
#include "ui/look/ui_texts.h"

namespace orvane::texts {

std::string cardDriveText(const std::vector<std::string>& names) {
  std::string quoted;
  for (const auto& name : names) {
    if (!quoted.empty()) quoted += ", ";
    quoted += "\u201C" + name + "\u201D";
  }
  return "Allow Orvane to look for rebuildable build files on " + quoted + ".";
}

std::string runningAppsText(const std::vector<std::string>& names) {
  std::string joined;
  for (const auto& name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  // One name gives "is open. Close it"; two or more give the plural.
  const bool one = names.size() == 1;
  return joined + (one ? " is open. Close it" : " are open. Close them") +
         " before cleanup. Recent or incomplete inspections block cleanup. Other processes may still be using older "
         "files.";
}

}  // namespace orvane::texts
