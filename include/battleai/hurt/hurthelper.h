// HurtHelper: The hurt and heal pipeline.
#pragma once

namespace battleai {

class Layer;

class HurtHelper {
 public:
  explicit HurtHelper(Layer& layer) : layer_(layer) {}
  HurtHelper(const HurtHelper&) = delete;
  HurtHelper& operator=(const HurtHelper&) = delete;

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
