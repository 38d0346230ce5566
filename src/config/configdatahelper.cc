/*
 * Builds a configuration store from one layer's platform, console, file reader and AI context.
 */
#include "battleai/config/configdatahelper.h"

#include "battleai/layer.h"
#include "common/services.h"

namespace battleai {

ConfigDataHelper::ConfigDataHelper(Layer& layer)
    : ConfigStore(layer.platform(), layer.console(), layer.file_reader(), aicontext(layer)) {}

}  // namespace battleai
