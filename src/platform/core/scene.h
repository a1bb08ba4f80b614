#pragma once
// A loaded scene: a name and its root objects, in order.

#include <string>
#include <vector>

namespace Engine {

class SceneObject;

enum class SceneLoadMode { Single = 0, Additive = 1 };

class Scene {
 public:
  Scene(int handle, std::string name, std::string path, int buildIndex)
      : _handle(handle), _name(std::move(name)), _path(std::move(path)), _buildIndex(buildIndex) {}

  int Handle() const { return _handle; }
  const std::string& Name() const { return _name; }
  const std::string& Path() const { return _path; }
  int BuildIndex() const { return _buildIndex; }
  bool IsLoaded() const { return _loaded; }
  // Hidden scenes hold engine-internal objects (loaded templates); searches never see them.
  bool IsHidden() const { return _hidden; }
  // True while its objects are being destroyed by an unload.
  bool IsUnloading() const { return _unloading; }
  const std::vector<SceneObject*>& Roots() const { return _roots; }
  int RootCount() const { return static_cast<int>(_roots.size()); }

 private:
  friend class Runtime;
  friend class SceneObject;
  friend class Transform;
  int _handle;
  std::string _name;
  std::string _path;
  int _buildIndex;
  bool _loaded = false;
  bool _hidden = false;
  bool _unloading = false;
  std::vector<SceneObject*> _roots;
};

}  // namespace Engine
