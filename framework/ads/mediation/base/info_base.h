#pragma once
// The base of every back-end's unit record: the ad unit id, answered through a virtual so a back-end
// can report another id (AdMob's test-unit switch does).

#include <string>
#include <utility>

namespace tarn {

// One ad unit of a back-end as its group controller keeps it.
class InfoBase {
 public:
  explicit InfoBase(std::string id) : id(std::move(id)) {}
  virtual ~InfoBase() = default;
  InfoBase(const InfoBase&) = default;
  InfoBase& operator=(const InfoBase&) = default;
  InfoBase(InfoBase&&) = default;
  InfoBase& operator=(InfoBase&&) = default;

  // The unit id the group uses; the stored one unless a back-end overrides it.
  virtual std::string Id() const { return id; }

 protected:
  std::string id;
};

}  // namespace tarn
