#pragma once
// How the native back-end reads its units from the mediation document. Every call builds new
// records that belong to the caller; an empty id stands for no unit.

#include <vector>

namespace tarn {

class Android_FAInfo;
class Android_RWInfo;
class Android_BNInfo;
class Android_PUInfo;
class Android_CLInfo;

// The native back-end's view of the mediation document.
class IAndroid_Configs {
 public:
  virtual ~IAndroid_Configs() = default;

  // One per interstitial group with a native id, in document order.
  virtual std::vector<Android_FAInfo> GetAndroidFAInfo() const = 0;
  virtual Android_RWInfo GetAndroidRWInfo() const = 0;
  // The full-bottom slot's native banner; only a unit with further ids counts.
  virtual Android_BNInfo GetAndroidBNInfo() const = 0;
  // One per pop-up group with a native id and a name, in document order.
  virtual std::vector<Android_PUInfo> GetAndroidPUInfo() const = 0;
  virtual Android_CLInfo GetAndroidCLInfo() const = 0;

 protected:
  IAndroid_Configs() = default;
  IAndroid_Configs(const IAndroid_Configs&) = default;
  IAndroid_Configs& operator=(const IAndroid_Configs&) = default;
};

}  // namespace tarn
