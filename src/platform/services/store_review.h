#pragma once
// The store's in-app review API: a manager asks for the review flow's information, then launches the
// flow with it. Both return operations that finish later (on the main thread) with an error code.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

enum class ReviewErrorCode : std::int32_t {
  NoError = 0,
  StoreNotFound = 1,
  RequestFailed = 2,
  LaunchFailed = 3,
  InvalidRequest = 4,
};
// The code's name, "NoError" and so on.
std::string_view ToString(ReviewErrorCode code);

// What a request hands to a launch; its content is the store's own.
struct ReviewInfo {
  std::string token;
};

class ReviewOperation {
 public:
  bool IsDone() const { return _done; }
  ReviewErrorCode Error() const { return _error; }
  // The request's result: set when it finished without error.
  const std::shared_ptr<const ReviewInfo>& Info() const { return _info; }

  void Finish(ReviewErrorCode error, std::shared_ptr<const ReviewInfo> info = nullptr) {
    _error = error;
    _info = std::move(info);
    _done = true;
  }

 private:
  bool _done = false;
  ReviewErrorCode _error = ReviewErrorCode::NoError;
  std::shared_ptr<const ReviewInfo> _info;
};

class ReviewManager {
 public:
  virtual ~ReviewManager() = default;
  virtual std::shared_ptr<const ReviewOperation> RequestReviewFlow() = 0;
  // info may be null (a failed request): the operation then finishes with an error.
  virtual std::shared_ptr<const ReviewOperation> LaunchReviewFlow(std::shared_ptr<const ReviewInfo> info) = 0;
};

class StoreReview {
 public:
  virtual ~StoreReview() = default;
  virtual std::unique_ptr<ReviewManager> CreateManager() = 0;

  static StoreReview& Current();
};

}  // namespace Engine
