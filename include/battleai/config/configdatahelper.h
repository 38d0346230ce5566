// Registry entry `g_datahelper`: the layer's configuration store.
#pragma once

#include "battleai/config/configstore.h"

namespace battleai {

class Layer;

// The configuration store of one layer, reading through the layer's
// platform, console, file reader and aicontext. Boot creates it and calls
// preload_allconfigdata with the configuration folder right after.
class ConfigDataHelper : public ConfigStore {
 public:
  explicit ConfigDataHelper(Layer& layer);
};

}  // namespace battleai
