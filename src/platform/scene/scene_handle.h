#pragma once
// A value handle to a scene of the current runtime. It never dangles: once its scene is unloaded it
// reads as invalid, while its name, address and build index stay readable (unload notifications log
// them) until many later scenes have come and gone; then they read as those of no scene.

#include <string>
#include <vector>

namespace Engine {

class SceneObject;
class Scene;

class SceneHandle {
 public:
  // The invalid handle.
  SceneHandle() = default;
  explicit SceneHandle(int id) : _id(id) {}
  // The handle of a scene; the invalid handle for null.
  static SceneHandle Of(const Scene* scene);

  // The runtime's scene handle number; 0 for the invalid handle.
  int Id() const { return _id; }
  // True while the scene is loaded in the current runtime.
  bool IsValid() const;
  bool IsLoaded() const;
  // Empty for a handle that never named a scene.
  const std::string& Name() const;
  // The scene file's asset address ("scenes/bootstrap.json"); empty for scenes made in code.
  const std::string& Path() const;
  // Index in the build list; -1 for scenes outside it.
  int BuildIndex() const;

  // The scene itself while it is loaded, else null. Do not keep the pointer: it dangles after unload.
  Scene* Get() const;
  int RootCount() const;
  // The scene's root objects in order; empty once unloaded.
  void GetRootSceneObjects(std::vector<SceneObject*>& out) const;

  bool operator==(const SceneHandle& other) const { return _id == other._id; }

 private:
  int _id = 0;
};

}  // namespace Engine
