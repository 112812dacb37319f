/*
 * Loads data assets from JSON files under one asset folder and keeps each in a cache that owns it,
 * while pictures are decoded afresh on every call. A request has its path normalized, then finds
 * or reads the asset under the state's mutex, gathering problems in a LoadReport. Only after the
 * lock is released does Finish report those problems and run the value checks, because a check may
 * come back here to load another asset. Callers get raw pointers, which last until the cache is
 * cleared by UnloadAll or a statics reset.
 */
#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/assets/asset_check.h"
#include "engine/assets/authored_file.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/json/json_tree.h"
#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".json";
// How the error lines of asset files begin.
constexpr std::string_view kReader = "[Resources]";

// One loaded asset with what it was loaded as.
struct CachedAsset {
  std::unique_ptr<ScriptableObject> asset;
  std::string kind;
  // Separates two C++ types that share a kind name; a hit with a different type is refused, as the
  // caller would otherwise cast the object to the wrong class.
  std::type_index type;
};

// The asset folder and everything loaded from it.
struct ResourcesState {
  // Guards both root and cache; it is not recursive, so code holding it must not call back into
  // Resources.
  std::mutex mutex;
  fs::path root = TARN_ASSET_DIR;
  // The key includes the root folder, so the same asset path under another root is a separate
  // entry.
  std::map<std::string, CachedAsset> cache;  // by file path
};

void ResetResources();

ResourcesState& State() {
  static ResourcesState state;
  // The comma expression registers the reset hook once, on first use of the state, whichever
  // function gets here first.
  static const bool registered = (Statics::OnReset("engine.resources", ResetResources), true);
  (void)registered;
  return state;
}

void ResetResources() {
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);
  s.cache.clear();
  s.root = TARN_ASSET_DIR;
}

// kEmpty is kept apart from kOutside because an empty path is no file but is a valid folder: the
// asset root itself.
enum class PathCheck { kOk, kEmpty, kOutside };

// Joins the path's segments with '/', refusing anything that could leave the asset folder.
PathCheck NormalizeAssetPath(std::string_view path, std::string& normalized) {
  // "Shop//./Gift\Prizes" becomes "Shop/Gift/Prizes". Any ".." segment is refused, even in
  // "a/../b", which would have stayed inside.
  normalized.clear();
  // File system calls stop at a NUL, so the file opened could differ from the path examined here.
  if (path.find('\0') != std::string_view::npos) return PathCheck::kOutside;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return PathCheck::kOutside;
  if (path.size() >= 2 && path[1] == ':') return PathCheck::kOutside;  // a drive letter
  std::size_t start = 0;
  // The bound includes size() so that an empty path or a trailing slash yields one last empty
  // segment, which is skipped; start then becomes size() + 1 and ends the loop.
  while (start <= path.size()) {
    std::size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment == "..") return PathCheck::kOutside;
    if (!segment.empty() && segment != ".") {
      if (!normalized.empty()) normalized += '/';
      normalized += segment;
    }
    start = end + 1;
  }
  return normalized.empty() ? PathCheck::kEmpty : PathCheck::kOk;
}

void ReportOutside(std::string_view path) {
  Debug::LogError([&] {
    return "Resources: refused asset path '" + std::string(path) + "': it must stay inside the asset folder";
  });
}

// The path of one file under the asset folder; false for none, and reported when it would leave the folder.
bool NormalizeFilePath(std::string_view path, std::string& normalized) {
  switch (NormalizeAssetPath(path, normalized)) {
    case PathCheck::kOutside:
      ReportOutside(path);
      return false;
    case PathCheck::kEmpty:
      return false;
    case PathCheck::kOk:
      break;
  }
  return true;
}

// Gives nothing for a missing file, a folder or a read failure, without throwing. An empty file
// gives an empty string, which the caller then treats as content.
std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

std::string AssetName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// How reports name an asset's file: its path under the asset folder.
std::string FileOf(const std::string& path) { return path + std::string(kExtension); }

// What one load found: the problems of the files it read and the assets read for the first time,
// which are checked once the cache is unlocked (a check may load the assets an asset names).
struct LoadReport {
  std::vector<AuthoredFileError> problems;
  std::vector<std::pair<ScriptableObject*, std::string>> fresh;  // with its path
};

// Finds or loads the asset at a normalized path. A file of another kind is reported, unless quiet
// (listing a folder, where other kinds are expected).
ScriptableObject* LoadLocked(ResourcesState& s, const std::string& path, std::string_view kind,
                             const std::type_info& type, const resources_detail::Maker& maker, bool quiet,
                             LoadReport& found) {
  const fs::path file = s.root / FileOf(path);
  const std::string key = file.string();
  if (auto it = s.cache.find(key); it != s.cache.end()) {
    const CachedAsset& cached = it->second;
    if (cached.kind != kind) {
      if (!quiet) {
        Debug::LogWarning([&] {
          return "Resources: asset '" + path + "' is a " + cached.kind + ", not a " + std::string(kind);
        });
      }
      return nullptr;
    }
    // Logged even when quiet: a folder listing expects other kinds, but not another type under the
    // same kind.
    if (cached.type != std::type_index(type)) {
      Debug::LogError([&] {
        return "Resources: asset '" + path + "' was loaded as another type of the kind " + std::string(kind);
      });
      return nullptr;
    }
    return cached.asset.get();
  }

  const std::optional<std::string> text = ReadFile(file);
  // A missing file gives null without a report. Failed loads are not cached, so the next request
  // reads the file again.
  if (!text) return nullptr;
  JsonParseResult parsed = ParseJsonTree(*text);
  if (!parsed.ok() || !parsed.tree.is_object()) {
    found.problems.push_back(
        {FileOf(path), "", "", "is not valid JSON" + (parsed.ok() ? std::string(": not an object") : ": " + parsed.error)});
    return nullptr;
  }
  const std::string fileKind = JsonGetString(parsed.tree, "$type");
  if (fileKind != kind) {
    if (!quiet) {
      Debug::LogWarning([&] {
        return "Resources: asset '" + path + "' is a " + (fileKind.empty() ? "file without \"$type\"" : fileKind) +
               ", not a " + std::string(kind);
      });
    }
    return nullptr;
  }
  std::vector<json_detail::Misfit> misfits;
  std::unique_ptr<ScriptableObject> asset = maker.create(parsed.tree, misfits);
  // Misfits don't stop the load: the asset is still cached and returned, and its problems are
  // reported later by Finish.
  for (json_detail::Misfit& misfit : misfits)
    found.problems.push_back({FileOf(path), "", std::move(misfit.field), "must be " + misfit.expected});
  asset->set_name(AssetName(path));
  // Taken before the move into the cache; the object itself stays where it is, so the pointer
  // remains good.
  ScriptableObject* result = asset.get();
  s.cache.emplace(key, CachedAsset{std::move(asset), std::string(kind), std::type_index(type)});
  // Only a first read is queued, and only if the maker has a check, which is why Finish can call
  // check without testing it for null.
  if (maker.check) found.fresh.emplace_back(result, path);
  return result;
}

// Reports what a load found and runs the checks of the assets it read first, outside the lock.
void Finish(const LoadReport& found, void (*check)(ScriptableObject&, AssetCheck&)) {
  // Format problems go out before the value checks run. The fresh assets are already cached by
  // now, so two assets that name each other find one another there instead of loading without end.
  for (const AuthoredFileError& problem : found.problems) AuthoredFiles::Report(kReader, problem);
  for (auto& [asset, path] : found.fresh) {
    AssetCheck checker(FileOf(path));
    check(*asset, checker);
  }
}

// Every asset of the kind directly inside a normalized folder, by name.
std::vector<ScriptableObject*> LoadAllLocked(ResourcesState& s, const std::string& normalized, std::string_view kind,
                                             const std::type_info& type, const resources_detail::Maker& maker,
                                             LoadReport& found) {
  std::vector<std::string> names;
  std::error_code ec;
  // Only the folder's own entries are visited. A folder that is missing or can't be read sets ec,
  // which ends the loop and leaves the names found so far.
  for (fs::directory_iterator it(s.root / normalized, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string fileName = it->path().filename().string();
    // The size test drops a file called just ".json", which would leave an empty name.
    if (fileName.size() <= kExtension.size() || !fileName.ends_with(kExtension)) continue;
    names.push_back(fileName.substr(0, fileName.size() - kExtension.size()));
  }
  // Directory order is unspecified; sorting makes the result the same on every run.
  std::sort(names.begin(), names.end());

  std::vector<ScriptableObject*> assets;
  for (const std::string& name : names) {
    const std::string path = normalized.empty() ? name : normalized + "/" + name;
    if (ScriptableObject* asset = LoadLocked(s, path, kind, type, maker, true, found)) assets.push_back(asset);
  }
  return assets;
}

}  // namespace

void Resources::SetAssetRoot(std::filesystem::path root) {
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);
  // The cache is left alone, so assets loaded from the previous root stay alive and their pointers
  // valid.
  s.root = std::move(root);
}

std::filesystem::path Resources::AssetRoot() {
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);
  return s.root;
}

void Resources::UnloadAll() {
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);
  // Destroys every cached asset, so pointers returned by earlier loads must not be used
  // afterwards.
  s.cache.clear();
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  std::string normalized;
  if (!NormalizeFilePath(path, normalized)) return nullptr;
  // AssetRoot takes and releases the lock itself, so the picture is read and decoded without
  // holding it.
  const std::optional<std::string> bytes = ReadFile(AssetRoot() / (normalized + ".png"));
  if (!bytes) return nullptr;
  auto texture = std::make_shared<Texture2D>(0, 0);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (!ImageConversion::LoadImage(*texture, {data, bytes->size()})) {
    Debug::LogError([&] { return "Resources: picture '" + normalized + "' is not a PNG file"; });
    return nullptr;
  }
  texture->set_name(AssetName(normalized));
  return texture;
}

ScriptableObject* Resources::LoadAny(std::string_view path, std::string_view kind, const std::type_info& type,
                                     const resources_detail::Maker& maker) {
  std::string normalized;
  if (!NormalizeFilePath(path, normalized)) return nullptr;
  ResourcesState& s = State();
  LoadReport found;
  ScriptableObject* asset = nullptr;
  {
    // The block ends the lock before Finish, whose checks and error handlers may load assets and
    // lock the same mutex.
    std::lock_guard lock(s.mutex);
    asset = LoadLocked(s, normalized, kind, type, maker, false, found);
  }
  Finish(found, maker.check);
  return asset;
}

std::vector<ScriptableObject*> Resources::LoadAllAny(std::string_view folder, std::string_view kind,
                                                     const std::type_info& type,
                                                     const resources_detail::Maker& maker) {
  std::string normalized;
  // Only kOutside is refused; an empty folder goes on and lists the asset root.
  if (NormalizeAssetPath(folder, normalized) == PathCheck::kOutside) {
    ReportOutside(folder);
    return {};
  }
  ResourcesState& s = State();
  LoadReport found;
  std::vector<ScriptableObject*> assets;
  {
    std::lock_guard lock(s.mutex);
    assets = LoadAllLocked(s, normalized, kind, type, maker, found);
  }
  Finish(found, maker.check);
  return assets;
}

void AssetCheck::Refuse(std::string_view field, std::string problem) const {
  // At puts the checker's place before the field: place "Rows[0]" and field "Amount" are reported
  // as "Rows[0].Amount".
  AuthoredFiles::Report(kReader, {file_, "", At(field), std::move(problem)});
}

}  // namespace engine
