/*
 * Keeps the window's wording apart from the code that draws it. Fixed sentences are views of
 * string literals, which last as long as the program, so a view may be stored or passed on freely;
 * the functions return a new string that the caller owns. Sizes, times and names arrive as
 * finished text and are only put in place, while counts arrive as numbers and are written out
 * here. The two functions that join a list are defined in ui_texts.cpp, and the rest needs nothing
 * but this header.
 */
#pragma once

// Every sentence the window shows, in one place. Texts with run-time values are functions.
// The review sheet's own sentences are shared with the command line (cleanup/review_sentences.h).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::texts {

// Program.
inline constexpr std::string_view appName = "Orvane";
// The escape is the single ellipsis character, not three full stops, so a search for three dots
// does not find the labels that end in it.
inline constexpr std::string_view preferencesItem = "Preferences\u2026";
// The program's name is typed out here and in the sentences below, not built from appName, so a
// new name has to be edited in each of them.
inline constexpr std::string_view quitItem = "Quit Orvane";

// Tray menu.
inline std::string driveLine(std::string_view name, std::string_view free, std::string_view total) {
  // The views are copied into strings because the pieces are joined with string's operator+.
  // "Data", "12 GB" and "500 GB" give "Data: 12 GB free of 500 GB".
  return std::string(name) + ": " + std::string(free) + " free of " + std::string(total);
}
inline constexpr std::string_view checkingForLeftovers = "Checking for leftovers\u2026";
inline constexpr std::string_view recognizedItemsFound = "Recognized items found \u2014 open to review";
inline constexpr std::string_view openOrvane = "Open Orvane\u2026";
inline constexpr std::string_view openAtLoginItem = "Open at login (stays in the system tray)";

// Preferences.
inline constexpr std::string_view preferencesTitle = "Preferences";
inline constexpr std::string_view appearance = "Appearance";
// The position is the meaning: index 0 is the system's own theme, 1 light and 2 dark. Reordering
// the words changes what an index chosen elsewhere stands for.
inline constexpr std::string_view themeNames[3] = {"System", "Light", "Dark"};
inline constexpr std::string_view notifyLowSpace = "Notify me when a drive is low on space";
// The limits are plain words in this sentence, not values read from the code that raises alerts,
// so a change to either has to be carried over by hand.
inline constexpr std::string_view alertsApply =
    "Alerts apply below 30 GB or 10% free, at most once per drive every 12 hours.";
inline constexpr std::string_view allowAlertsNotice =
    "To allow alerts, turn on notifications for Orvane in your desktop's settings.";
inline constexpr std::string_view privacyPolicy = "Privacy Policy";
inline constexpr std::string_view contactSupport = "Contact Support";
inline constexpr std::string_view rateOrvane = "Rate Orvane";
inline constexpr std::string_view shareOrvane = "Share Orvane";
inline constexpr std::string_view measureSystemStorage = "Measure system storage";
// Neighbouring literals are joined with nothing between them, so the space that ends the first
// half is what separates "with" from "the command".
inline constexpr std::string_view measureSystemStorageNote =
    "Shows how much the systemd journal, the APT package cache, Flatpak and disabled Snap revisions take, with "
    "the command that cleans each. Read only: Orvane never moves anything there.";
// The desktop has no share sheet: sharing offers these two instead.
inline constexpr std::string_view copyLink = "Copy Link";
inline constexpr std::string_view sendByEmail = "Send by Email\u2026";

// Sidebar and header, per tab (0 Quick Clean, 1 Build Files, 2 Explore).
struct TabTexts {
  // Four views of one type, filled by position below: a title and subtitle swapped there would
  // still compile.
  std::string_view title, subtitle, headerTitle, headerSubtitle;
};
// Indexed by the tab numbers given above, so tabs[1].headerTitle is "Understand your project
// files". The entries must stay in tab order, and a fourth tab needs the array size raised too.
inline constexpr TabTexts tabs[3] = {
    {"Cache review", "Supported app caches", "Review your app caches",
     "Choose a category, inspect the paths, then decide."},
    {"Project files", "Build output & dependencies", "Understand your project files",
     "Recognition is context, not a guarantee of disposability."},
    {"Explore folders", "Inspect your own locations", "Explore a folder",
     "Compare sizes and inspect contents before making changes."},
};
inline constexpr std::string_view onYourComputer = "On your computer";
inline constexpr std::string_view tagline = "Scan locally. Review exact paths. Confirm each cleanup.";
inline constexpr std::string_view folderAccessButton = "Folder access";
// The version is part of the literal, so a new release has to change it here.
inline constexpr std::string_view versionLine = "Version 1.1 \u00B7 Review before moving";

// Toolbar.
inline constexpr std::string_view folderAccessTool = "Folder Access";
inline constexpr std::string_view folderAccessToolHelp = "Choose which folders and drives Orvane can see";

// Trash alert.
inline constexpr std::string_view trashAlertTitle = "Emptying the Trash";
inline constexpr std::string_view trashAlertMessage =
    "Orvane moves reviewed items to Trash. Recovery is not guaranteed. When you're sure, empty it yourself: open "
    "the Trash in your file manager and choose Empty Trash. That also empties the Trash on your external drives and "
    "gives the space back.";
inline constexpr std::string_view showTrash = "Show Trash";
inline constexpr std::string_view ok = "OK";

// Disk bar.
inline constexpr std::string_view trashButton = "Trash";
inline constexpr std::string_view checkAgain = "Check again";
inline constexpr std::string_view checkingDrives = "Checking your drives for leftovers\u2026";
inline constexpr std::string_view estimatesNote = "Scan results are estimates. Review before moving.";
inline constexpr std::string_view capacityUnavailable = "Capacity unavailable";
// Begins with a separator dot because it follows other text: "14:05" gives "· checked 14:05".
inline std::string checkedAt(const std::string& time) { return "\u00B7 checked " + time; }
// This and ofTotal are two separate pieces, such as "120 GB free" and "of 500 GB", where driveLine
// makes one line of the same facts.
inline std::string freeText(const std::string& free) { return free + " free"; }
inline std::string ofTotal(const std::string& total) { return "of " + total; }
inline std::string inTheTrash(const std::string& size, bool atLeast) {
  // The brackets are needed: without them + binds first, and a true atLeast would return "at least
  // " alone, losing the size. With them, "2 GB" gives "at least 2 GB in the Trash" or "2 GB in the
  // Trash".
  return (atLeast ? "at least " : "") + size + " in the Trash";
}

// Inspection overlay.
inline constexpr std::string_view keepAppsClosed = "Keep affected apps closed until this finishes.";
inline constexpr std::string_view checkingDescendants = "Checking descendants, recent activity and file identity.";
inline constexpr std::string_view cancelInspection = "Cancel inspection";

// Quick Clean.
inline constexpr std::string_view otherStorage = "Other storage \u2014 manage in its owning app";
inline constexpr std::string_view chooseCategory =
    "Choose a category to inspect. Exact paths are reviewed in the next step.";
// The count is written as bare digits without grouping, so 1200 reads "1200 categories selected".
inline std::string categoriesSelected(std::size_t n) { return std::to_string(n) + " categories selected"; }
inline constexpr std::string_view nothingMovesUntil = "Nothing moves until you review and confirm.";
inline constexpr std::string_view clearSelection = "Clear selection";
inline constexpr std::string_view reviewSelectedItems = "Review selected items\u2026";
inline std::string selectTitle(std::string_view title) { return "Select " + std::string(title); }
inline constexpr std::string_view bulkUnavailable =
    "Bulk cleanup unavailable. Inspect files in Explore or manage this data in its owning app.";
inline constexpr std::string_view measuring = "Measuring\u2026";
inline constexpr std::string_view incomplete = "Incomplete";
inline constexpr std::string_view manualReview = "Manual review";
inline constexpr std::string_view estimate = "Estimate";
inline constexpr std::string_view howDoIEmptyIt = "How do I empty it?";
inline constexpr std::string_view systemStorage = "System storage \u2014 cleaned by its owner";
// A promise to the user as much as a label: code that begins to change system storage makes this
// sentence and measureSystemStorageNote untrue.
inline constexpr std::string_view systemStorageNote =
    "Measured read only. Orvane never moves anything here: copy a command and run it in a terminal.";
inline constexpr std::string_view copyCommand = "Copy Command";
inline constexpr std::string_view copied = "Copied";
inline std::string copyCommandFor(std::string_view title) { return "Copy the command for " + std::string(title); }
// For a size known only as a lower bound. inTheTrash spells the same prefix itself, so new wording
// has to go into both.
inline std::string atLeastSize(const std::string& size) { return "at least " + size; }

// Review sheet (the rest is in review_sentences.h).
inline std::string includeName(std::string_view name) { return "Include " + std::string(name); }
inline constexpr std::string_view showThisPath = "Show this path in File Manager";
inline std::string showNameInFileManager(std::string_view name) {
  return "Show " + std::string(name) + " in File Manager";
}
inline constexpr std::string_view cancel = "Cancel";
// The number stands without a noun, so the text reads the same way for one item and for many:
// "Move 1 to Trash", "Move 3 to Trash".
inline std::string moveToTrash(std::size_t count) { return "Move " + std::to_string(count) + " to Trash"; }

// Build Files.
inline constexpr std::string_view lookIn = "Look in:";
inline constexpr std::string_view addFolder = "Add folder\u2026";
inline constexpr std::string_view reset = "Reset";
inline constexpr std::string_view dragFoldersHint = "Drag folders or drives here to add them";
inline constexpr std::string_view notConnected = "not connected";
// The arrows beside the location chips when they do not all fit.
inline constexpr std::string_view scrollLeft = "Scroll left";
inline constexpr std::string_view scrollRight = "Scroll right";
inline std::string searchIncomplete(std::size_t n) {
  // The number lands in the middle of the sentence, so the second half has to begin with its own
  // space. 4 gives "Search incomplete in 4 locations." and then the remark about results.
  return "Search incomplete in " + std::to_string(n) +
         " locations. Available results still require a complete cleanup review.";
}
inline constexpr std::string_view showIncompleteLocations = "Show incomplete locations";
inline constexpr std::string_view searchPlaceholder = "Search projects or paths";
// Read by screen readers only: the search field's clear button.
inline constexpr std::string_view clearSearch = "Clear search";
inline constexpr std::string_view show = "Show";
// Read by position: 0 shows everything, 1 the reviewable results, 2 the blocked ones. Keep the
// order when changing the words.
inline constexpr std::string_view filterWords[3] = {"All", "Reviewable", "Blocked"};
inline constexpr std::string_view startWithProject = "Start with a project folder";
inline constexpr std::string_view noBuildFolders = "No matching build folders found";
inline constexpr std::string_view findBuildFilesText =
    "Find recognized build output in folders you choose. Recent, protected or incompletely inspected items cannot be "
    "selected. Archives remain protected.";
inline constexpr std::string_view findBuildFiles = "Find build files";
inline constexpr std::string_view noFilterMatch = "No results match this filter.";
inline constexpr std::string_view selectVisibleReviewable = "Select visible reviewable";
inline constexpr std::string_view selectNone = "Select none";
inline constexpr std::string_view scanAgain = "Scan again";
// As in moveToTrash, no noun follows the number, so no plural has to be chosen: 5 gives "Review 5
// selected…".
inline std::string reviewNSelected(std::size_t n) { return "Review " + std::to_string(n) + " selected\u2026"; }
// Gives the same words as selectTitle, but as a function of its own, so changing one does not
// alter the other.
inline std::string selectName(std::string_view name) { return "Select " + std::string(name); }
inline constexpr std::string_view showInFileManager = "Show in File Manager";
// Expects a phrase that can end the sentence, such as "3 weeks ago"; a bare number would not read.
inline std::string lastChanged(std::string_view relative) { return "Last changed " + std::string(relative); }
inline constexpr std::string_view order = "Order";
// Position 0 is the order by size and position 1 the order by last change, so the words cannot
// trade places alone.
inline constexpr std::string_view orderWords[2] = {"Size", "Last change"};
inline constexpr std::string_view selectUnchangedFor = "Select unchanged for\u2026";
// The choices behind selectUnchangedFor, in days and rising. They are numbers, not text, so that
// one value can serve both the comparison and, through dayCount, the label.
inline constexpr int unchangedDays[4] = {30, 90, 180, 365};
// The plural is fixed, which fits the four values above: 30 gives "30 days".
inline std::string dayCount(int days) { return std::to_string(days) + " days"; }
inline constexpr std::string_view dontSuggestAgain = "Don't suggest again";
inline constexpr std::string_view suggestAgain = "Suggest again";
inline std::string ignoredCount(std::size_t n) { return std::to_string(n) + " ignored"; }
// The same word as show further up, kept as a separate constant, so a new label for the ignored
// items leaves the filter's word alone.
inline constexpr std::string_view showIgnored = "Show";
inline constexpr std::string_view hideIgnored = "Hide";

// Explore.
inline constexpr std::string_view dragAnyFolder = "Drag any folder here";
inline constexpr std::string_view exploreStartText =
    "See folder sizes and explanations. Review every move before confirming.";
inline constexpr std::string_view scanHome = "Scan my home folder";
inline constexpr std::string_view scanXcode = "Scan Xcode's files";
inline constexpr std::string_view choose = "Choose\u2026";
inline constexpr std::string_view home = "Home";
inline constexpr std::string_view blockedItems = "Blocked items";
// Path first, then the reason after a colon: "/data/a" and "in use" give "/data/a: in use".
// skippedLine has the same form with a bullet in front.
inline std::string blockedLine(std::string_view path, std::string_view reason) {
  return std::string(path) + ": " + std::string(reason);
}
inline constexpr std::string_view reviewMoveToTrash = "Review move to Trash\u2026";
inline constexpr std::string_view reviewAMove = "Review a move to Trash";
inline std::string reviewName(std::string_view name) { return "Review " + std::string(name); }
inline std::string totalHere(std::string_view total) { return std::string(total) + " here"; }
// The line break is part of the text, so it needs to be drawn in a way that allows more than one
// line.
inline constexpr std::string_view dragRowsHere = "Drag rows here\nto review a move to Trash";
inline constexpr std::string_view everyMoveReviewed =
    "Every move requires a review. Unknown checks block cleanup; no override.";

// Folder access.
inline constexpr std::string_view cardHomeTitle = "Choose what Orvane can scan";
inline constexpr std::string_view cardDriveTitle = "New drive found";
inline constexpr std::string_view cardHomeText =
    "Choose a projects folder for Build Files, or allow your home folder to measure media and developer caches in "
    "Quick Clean. Manage these permissions in Folder Access.";
// Takes the names without quotation marks and adds them itself: "A" and "B" end the sentence with
// “A”, “B” and a full stop. Pass at least one name, or nothing follows "on".
std::string cardDriveText(const std::vector<std::string>& names);
inline constexpr std::string_view chooseFolder = "Choose Folder\u2026";
inline constexpr std::string_view allowHomeFolder = "Allow Home Folder\u2026";
inline std::string allowDrive(std::string_view name) {
  return "Allow \u201C" + std::string(name) + "\u201D\u2026";
}
inline std::string allowDriveMessage(std::string_view name) {
  return "Allow Orvane to look for rebuildable build files on \u201C" + std::string(name) +
         "\u201D. Click \u201CAllow Access\u201D.";
}
inline constexpr std::string_view notNow = "Not now";
inline constexpr std::string_view accessSheetTitle = "Folder Access";
inline constexpr std::string_view accessSheetText =
    "Orvane can only see the folders and drives listed here. Remove one to take its access away.";
inline constexpr std::string_view nothingYet = "Nothing yet.";
inline constexpr std::string_view addFolderOrDrive = "Add Folder or Drive\u2026";
inline constexpr std::string_view remove = "Remove";
inline constexpr std::string_view notSuggested = "Not suggested";
inline constexpr std::string_view notSuggestedText =
    "Build folders and cache categories you asked Orvane not to suggest again. Remove one to see it again.";
// Says nearly the same as openAtLoginItem but names the program. A change to the remark about the
// system tray belongs in both.
inline constexpr std::string_view openAtLoginSwitch = "Open Orvane at login (stays in the system tray)";
inline constexpr std::string_view done = "Done";

// Badges and banners.
inline constexpr std::string_view verdictWords[4] = {"Recognized", "Review carefully", "Keep", "Unclassified"};
// Pass at least one name: the sentence starts with the names, and the choice between "is" and
// "are" depends on how many there are.
std::string runningAppsText(const std::vector<std::string>& names);
inline constexpr std::string_view movedToTrashNote =
    "Moved to Trash. Recovery is not guaranteed. Reported sizes are estimates, not measured disk-space savings.";
inline constexpr std::string_view hideSkipped = "Hide skipped";
inline std::string whySkipped(std::size_t n) { return "Why were " + std::to_string(n) + " skipped?"; }
inline std::string skippedLine(std::string_view path, std::string_view reason) {
  // The bullet is in the text itself, so lines can simply be put below each other without list
  // formatting.
  return "\u2022 " + std::string(path) + ": " + std::string(reason);
}

// Put back (the sentences of the outcome are shared with the command line: cleanup/put_back.h).
inline constexpr std::string_view putBackButton = "Put back\u2026";
inline constexpr std::string_view putBackConfirm = "Put back";
inline std::string putBackQuestion(std::size_t count) {
  // The brackets keep the choice of noun apart from the joins around it. 1 gives "Put back 1 item
  // from the Trash?", while 0 and 2 take "items".
  return "Put back " + std::to_string(count) + (count == 1 ? " item" : " items") + " from the Trash?";
}
// States a rule that the code moving items back has to keep: an occupied place is left alone and
// the item stays where it is.
inline constexpr std::string_view putBackExplanation =
    "Each item goes back to the place it came from. Orvane never replaces anything: an item whose place is taken "
    "stays in the Trash.";
inline constexpr std::string_view recentlyMoved = "Recently Moved";
inline constexpr std::string_view recentlyMovedHelp = "Put back items Orvane moved to the Trash";
inline constexpr std::string_view recentlyMovedText = "Items Orvane moved that are still in the Trash, newest first.";
// The word "moved" is supplied here, so the time should come without it: "3 MB" and "today" give
// "3 MB · moved today".
inline std::string movedDetail(std::string_view size, std::string_view time) {
  return std::string(size) + " \u00B7 moved " + std::string(time);
}

}  // namespace orvane::texts
