#include "engine/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/json/json_tree.h"
#include "engine/render/image_conversion.h"
#include "engine/render/renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".json";

// One loaded asset with what it was loaded as.
struct CachedAsset {
  std::unique_ptr<ScriptableObject> asset;
  std::string kind;
  std::type_index type;
};

// The asset folder and everything loaded from it.
struct ResourcesState {
  std::mutex mutex;
  fs::path root = TARN_ASSET_DIR;
  std::map<std::string, CachedAsset> cache;  // by file path
};

void ResetResources();

ResourcesState& State() {
  static ResourcesState state;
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

enum class PathCheck { kOk, kEmpty, kOutside };

// Joins the path's segments with '/', refusing anything that could leave the asset folder.
PathCheck NormalizeAssetPath(std::string_view path, std::string& normalized) {
  normalized.clear();
  if (path.find('\0') != std::string_view::npos) return PathCheck::kOutside;
  if (!path.empty() && (path.front() == '/' || path.front() == '\\')) return PathCheck::kOutside;
  if (path.size() >= 2 && path[1] == ':') return PathCheck::kOutside;  // a drive letter
  std::size_t start = 0;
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

std::optional<std::string> ReadFile(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

using AssetFactory = std::unique_ptr<ScriptableObject> (*)(const JsonTree& document);

std::string AssetName(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Finds or loads the asset at a normalized path. A file of another kind is reported, unless quiet
// (listing a folder, where other kinds are expected).
ScriptableObject* LoadLocked(ResourcesState& s, const std::string& path, std::string_view kind,
                             const std::type_info& type, AssetFactory factory, bool quiet) {
  const fs::path file = s.root / (path + std::string(kExtension));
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
    if (cached.type != std::type_index(type)) {
      Debug::LogError([&] {
        return "Resources: asset '" + path + "' was loaded as another type of the kind " + std::string(kind);
      });
      return nullptr;
    }
    return cached.asset.get();
  }

  const std::optional<std::string> text = ReadFile(file);
  if (!text) return nullptr;
  JsonParseResult parsed = ParseJsonTree(*text);
  if (!parsed.ok() || !parsed.tree.is_object()) {
    Debug::LogError([&] {
      return "Resources: asset '" + path + "' is not valid JSON" +
             (parsed.ok() ? std::string(": not an object") : ": " + parsed.error);
    });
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
  std::unique_ptr<ScriptableObject> asset = factory(parsed.tree);
  asset->set_name(AssetName(path));
  ScriptableObject* result = asset.get();
  s.cache.emplace(key, CachedAsset{std::move(asset), std::string(kind), std::type_index(type)});
  return result;
}

}  // namespace

void Resources::SetAssetRoot(std::filesystem::path root) {
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);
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
  s.cache.clear();
}

std::shared_ptr<Texture2D> Resources::LoadTexture(std::string_view path) {
  std::string normalized;
  if (!NormalizeFilePath(path, normalized)) return nullptr;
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
                                     Factory factory) {
  std::string normalized;
  if (!NormalizeFilePath(path, normalized)) return nullptr;
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);
  return LoadLocked(s, normalized, kind, type, factory, false);
}

std::vector<ScriptableObject*> Resources::LoadAllAny(std::string_view folder, std::string_view kind,
                                                     const std::type_info& type, Factory factory) {
  std::string normalized;
  if (NormalizeAssetPath(folder, normalized) == PathCheck::kOutside) {
    ReportOutside(folder);
    return {};
  }
  ResourcesState& s = State();
  std::lock_guard lock(s.mutex);

  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(s.root / normalized, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    const std::string fileName = it->path().filename().string();
    if (fileName.size() <= kExtension.size() || !fileName.ends_with(kExtension)) continue;
    names.push_back(fileName.substr(0, fileName.size() - kExtension.size()));
  }
  std::sort(names.begin(), names.end());

  std::vector<ScriptableObject*> assets;
  for (const std::string& name : names) {
    const std::string path = normalized.empty() ? name : normalized + "/" + name;
    if (ScriptableObject* asset = LoadLocked(s, path, kind, type, factory, true)) assets.push_back(asset);
  }
  return assets;
}

}  // namespace engine
