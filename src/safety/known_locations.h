/*
 * Constant data that pairs folders below the home folder with a verdict and a sentence explaining
 * it. To use it, cut the home folder from the front of a path and go through the rows from the
 * top, taking the verdict and the sentence from the same row. Nothing here looks at the disk, so a
 * row tells what such a folder usually holds, not what was found in it. The table is a
 * compile-time constant, so it needs no setup and several threads can read it at once.
 */
#pragma once

// The known home locations: paths below the home folder with what they hold. More specific
// paths come before the paths that contain them; the first row that applies wins.

#include <array>
#include <string_view>

#include "core/records.h"

namespace orvane {

// Rows are filled by position. The path and the sentence have the same type, so swapping them by
// mistake still compiles. The sentence gives the reason for its row's verdict, so a change to one
// calls for a look at the other.
struct KnownLocation {
  // The form that is left when the home folder is cut from a full path: /home/me/.cache/pip leaves
  // "/.cache/pip", which lies below the row "/.cache". No row is empty or ends with "/".
  std::string_view path;  // below the home folder, with a leading "/"
  // Also speaks for whatever lies below the path and has no earlier row of its own, so it must
  // suit the whole subtree: "/Library" is keep, and that covers "/Library/Fonts" too.
  Verdict verdict;
  // A view of a string literal, so it can be copied out of the row and kept. Text built at run
  // time would have to outlive each such copy.
  std::string_view what;
};

// "/Library/Developer/Xcode/UserData/Previews/x" fits four rows: Previews (safe), UserData (keep),
// "/Library/Developer" (caution) and "/Library" (keep). Previews stands first, so the answer is
// safe; with "/Library" at the top it would be keep. Paths must be compared by whole components,
// because "/.npm" stands before "/.npm-global" and a plain text prefix would claim both. The size
// must follow the rows: one row too many does not compile, while a size too large leaves rows with
// an empty path at the end. A folder such as "/Projects" fits no row.
inline constexpr std::array<KnownLocation, 58> kKnownLocations{{
    {"/Library/Developer/Xcode/DerivedData", Verdict::safe, "Xcode build leftovers. Xcode rebuilds these next time you hit Build."},
    {"/Library/Developer/Xcode/iOS DeviceSupport", Verdict::safe, "Debug files copied from iPhones you've plugged in. Re-copied automatically next time."},
    {"/Library/Developer/Xcode/watchOS DeviceSupport", Verdict::safe, "Debug files copied from Apple Watches. Re-copied automatically."},
    {"/Library/Developer/Xcode/tvOS DeviceSupport", Verdict::safe, "Debug files copied from Apple TVs. Re-copied automatically."},
    {"/Library/Developer/Xcode/visionOS DeviceSupport", Verdict::safe, "Debug files copied from Vision Pro. Re-copied automatically."},
    {"/Library/Developer/Xcode/Archives", Verdict::caution, "Copies of builds you sent to the App Store. Keep the latest per app if you read crash reports."},
    {"/Library/Developer/Xcode/DocumentationCache", Verdict::safe, "Downloaded Xcode docs. Re-downloads when needed."},
    {"/Library/Developer/Xcode/UserData/Previews", Verdict::safe, "SwiftUI preview leftovers. Rebuilt when you open a preview."},
    {"/Library/Developer/Xcode/UserData", Verdict::keep, "Your Xcode settings, key bindings and snippets."},
    {"/Library/Developer/Xcode/Products", Verdict::safe, "Small Organizer records for your App Store apps."},
    {"/Library/Developer/CoreSimulator/Devices", Verdict::safe, "iPhone simulators. Use Quick Clean to reset them; test data inside is lost."},
    {"/Library/Developer/CoreSimulator/Caches", Verdict::safe, "Simulator caches. Rebuilt automatically."},
    {"/Library/Developer/CoreSimulator", Verdict::caution, "iPhone simulator data. Use Quick Clean rather than deleting by hand."},
    {"/Library/Developer", Verdict::caution, "Xcode's working files. Most of it rebuilds \u2014 open it to see which parts."},
    {"/Library/Caches", Verdict::safe, "App-managed caches. Contents can include unique or active data; use the owning app where possible."},
    {"/Library/Logs", Verdict::safe, "Old log files. They may contain useful diagnostic history."},
    {"/Library/Application Support/MobileSync/Backup", Verdict::caution, "iPhone/iPad backups stored on this computer. Delete only if you back up to iCloud."},
    {"/Library/Mobile Documents", Verdict::keep, "Your iCloud Drive files."},
    {"/Library/Containers/com.docker.docker", Verdict::caution, "Docker's virtual machine. Rebuildable, but containers and their data are lost."},
    {"/Library/Containers", Verdict::caution, "Data for App Store apps. Open it to see which app is big."},
    {"/Library/Group Containers", Verdict::caution, "Data shared between apps (Messages, Office, etc.). Clean up from inside those apps."},
    {"/Library/Application Support", Verdict::caution, "Apps' saved data. Open it to see which app is big."},
    {"/Library", Verdict::keep, "Your computer's settings and app data. Inspect individual locations; a classification is not permission to delete."},
    {"/.Trash", Verdict::safe, "Already in the Trash. Empty it to get the space back."},
    {"/.android/avd", Verdict::caution, "Android emulators. Recreate them in Android Studio; test data inside is lost."},
    {"/.android", Verdict::caution, "Android tools. Keep the 'keystore' files \u2014 they sign your apps."},
    {"/.gradle/caches", Verdict::safe, "Android build downloads. Re-downloaded on next build."},
    {"/.gradle", Verdict::safe, "Android build tool files. Re-downloaded on next build."},
    {"/.npm/_cacache", Verdict::safe, "npm download cache. Re-downloaded when needed."},
    {"/.npm", Verdict::safe, "npm download cache. Re-downloaded when needed."},
    {"/.cache/huggingface", Verdict::caution, "Downloaded AI models (Hugging Face). Local-AI apps may use these; they can be re-downloaded."},
    {"/.cache", Verdict::safe, "Tool-managed data. Inspect contents; folder names do not establish that files are disposable."},
    {"/.codex/sessions", Verdict::caution, "Your past Codex chat sessions. Delete if you don't need old conversations."},
    {"/.codex/archived_sessions", Verdict::safe, "Codex sessions you already archived."},
    {"/.codex/generated_images", Verdict::caution, "Images Codex generated for you."},
    {"/.codex", Verdict::caution, "OpenAI Codex's history and settings. Open it to see what's big."},
    {"/.hermes/cache", Verdict::safe, "Hermes agent cache. Recreated automatically."},
    {"/.hermes", Verdict::caution, "Hermes agent install and data."},
    {"/.cursor", Verdict::caution, "Cursor editor extensions and data."},
    {"/.vscode", Verdict::caution, "VS Code extensions."},
    {"/.npm-global", Verdict::caution, "Command-line tools you installed with 'npm -g'."},
    {"/.config", Verdict::keep, "Settings for command-line tools."},
    {"/.ssh", Verdict::keep, "Your SSH keys."},
    {"/.swiftpm", Verdict::safe, "Swift package cache. Recreated automatically."},
    {"/.cargo/registry", Verdict::safe, "Rust library downloads. Re-downloaded on next build."},
    {"/.rustup", Verdict::caution, "Rust compilers. Reinstall with rustup if you delete them."},
    {"/.bun/install/cache", Verdict::safe, "Bun download cache."},
    {"/.cocoapods", Verdict::safe, "CocoaPods download cache."},
    {"/.local/share/containers", Verdict::caution, "Podman virtual machines for running containers. Rebuildable, but anything only inside them is lost."},
    {"/.ollama", Verdict::caution, "Downloaded AI models. You can download them again."},
    {"/.lmstudio", Verdict::caution, "Downloaded AI models. You can download them again."},
    {"/Downloads", Verdict::caution, "Things you downloaded. Installers and zips are usually safe once used."},
    {"/Desktop", Verdict::keep, "Your Desktop files."},
    {"/Documents", Verdict::keep, "Your documents."},
    {"/Pictures", Verdict::keep, "Your photos."},
    {"/Movies", Verdict::keep, "Your videos."},
    {"/Music", Verdict::keep, "Your music."},
    {"/Applications", Verdict::keep, "Your apps."},
}};

}  // namespace orvane
