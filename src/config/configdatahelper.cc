/*
 * Builds the configuration store from the layer's platform name, console, file reader and host
 * context.
 */
#include "battleai/config/configdatahelper.h"

#include "battleai/layer.h"

namespace battleai {

ConfigDataHelper::ConfigDataHelper(Layer& layer)
    : ConfigStore(layer.platform(), layer.console(), layer.file_reader(), layer.aicontext()) {}

}  // namespace battleai
