// Inside the host only. The element and parameter faults stand for the plug-in's own
// creations and writes; while the host reads a scene file it makes the file's elements
// without them, and a load fails as a whole through its own fault (kSceneLoad).
#pragma once

namespace host::internal {

class SceneLoading {
 public:
  SceneLoading();
  ~SceneLoading();
  SceneLoading(const SceneLoading&) = delete;
  SceneLoading& operator=(const SceneLoading&) = delete;

  /// Whether a scene file is being read.
  static bool Active();
};

}  // namespace host::internal
