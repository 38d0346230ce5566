// SummonHelper: Summon pools, awakening and inherited attributes.
#pragma once

namespace battleai {

class Layer;

class SummonHelper {
 public:
  explicit SummonHelper(Layer& layer) : layer_(layer) {}
  SummonHelper(const SummonHelper&) = delete;
  SummonHelper& operator=(const SummonHelper&) = delete;

 private:
  [[maybe_unused]] Layer& layer_;
};

}  // namespace battleai
